// Any bytes as a formula text and as a node stream: normalise, compile, evaluate, derive
// twice, write and read back. Nothing may crash, hang or leak, and a stored formula must
// read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "formula/flat_formula.h"
#include "formula/formula.h"
#include "formula/state.h"

namespace f = vdx::formula;

namespace {

// Three evaluators must agree: the formula tree, the flat form point by point, and the flat form
// over the whole block. Value and error flag are compared exactly, without tolerance. Build may
// give no flat form; then only the tree runs.
void ExerciseText(const std::string& text) {
  f::MathError = false;
  const auto formula = f::CompileFormula(text);
  const auto flat = f::FlatFormula::Build(*formula);
  const f::Real6 xs[] = {-2.5, 0.0, 1.0, 3.0};
  f::Real6 block_values[std::size(xs)];
  bool block_errors[std::size(xs)] = {};
  if (flat) flat->EvaluateEach(xs, block_values, block_errors);
  for (std::size_t i = 0; i < std::size(xs); ++i) {
    // MathError is shared, so it is cleared before each evaluation; the flag read afterwards then
    // belongs to this one alone.
    f::MathError = false;
    const f::Real6 tree_value = formula->Evaluate(xs[i]);
    const bool tree_error = f::MathError;
    f::MathError = false;
    if (flat && (flat->Evaluate(xs[i]) != tree_value || f::MathError != tree_error)) std::abort();
    if (flat && (block_values[i] != tree_value || block_errors[i] != tree_error)) std::abort();
  }
  f::MathError = false;
  const f::Text255 first = formula->Derive();
  // The first derivative comes as text, so it is compiled again without its enclosing brackets
  // before it can be derived a second time.
  f::Formula derivative;
  derivative.CompileText(f::StripEnclosingParens(first.view()).view());
  derivative.Derive();
  derivative.Evaluate(0.5);

  std::vector<std::uint8_t> bytes;
  formula->StoreTo(bytes);
  f::ByteReader in(bytes);
  const auto loaded = f::Formula::LoadFrom(in);
  if (!loaded || loaded->ToText() != formula->ToText()) std::abort();
}

// LoadFrom may refuse the bytes, which is fine; a formula it accepts must survive evaluation and
// derivation.
void ExerciseStream(const std::uint8_t* data, std::size_t size) {
  f::ByteReader in({data, size});
  if (const auto loaded = f::Formula::LoadFrom(in)) {
    f::MathError = false;
    loaded->Evaluate(1.0);
    loaded->Derive();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Defined once per process; H calls G, so G comes first.
  static const bool defined = [] {
    f::DefineFunction("G", "X^2+1");
    f::DefineFunction("H", "G(X)*SIN(X)");
    return true;
  }();
  (void)defined;
  // The text is cut at 255 bytes, while the stream reader gets the whole input.
  const std::string text(reinterpret_cast<const char*>(data), size < 255 ? size : 255);
  ExerciseText(text);
  ExerciseStream(data, size);
  return 0;
}
