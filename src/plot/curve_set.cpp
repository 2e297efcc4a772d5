/*
 * Keeps compiled functions with their two derivatives and finds them again by text. AddFunction
 * normalises the text, looks for a duplicate, compiles and only then stores, so later lookups need
 * the normalised text it hands back. FlatFormAt builds flat forms on demand and shares them, so an
 * evaluator holding one keeps it alive after the set has dropped its own.
 */
#include "plot/curve_set.h"

#include <algorithm>
#include <utility>

#include "formula/state.h"

namespace vdx::plot {

using formula::MathError;

std::shared_ptr<const formula::FlatFormula> BuildFlatForm(const Formula& f) {
  auto flat = formula::FlatFormula::Build(f);
  if (!flat) return nullptr;
  return std::make_shared<const formula::FlatFormula>(std::move(*flat));
}

std::unique_ptr<Formula> CurveSet::NewFormula() const {
  auto f = std::make_unique<Formula>();
  f->Colour = graph_colour_;
  return f;
}

bool CurveSet::AddFunction(Text255& text) {
  text = formula::StripEnclosingParens(formula::Normalize(text.view()).view());
  if (FindFunction(text, 1) >= 0) {
    MathError = false;
    return true;
  }
  if (texts_.size() >= kMaxFunctions) {
    MathError = true;
    return false;
  }
  auto f = NewFormula();
  f->CompileText(text.view());
  // The new formula is still local here, so a failure leaves the stored lists as they were.
  if (MathError) return false;
  // Texts grow at the front but formulas at the end, so existing formula indexes and their kept
  // flat forms stay valid.
  texts_.insert(texts_.begin(), text);
  formulas_.push_back(std::move(f));
  AppendDerivatives(*formulas_.back());
  // A derivative that failed does not make the function fail, so its error is cleared here.
  MathError = false;
  return true;
}

// The derivative texts are compiled as they come (no further normalising). MathError is
// left as a failing f' leaves it, so that f'' fails with it; a failed tree is not derived.
void CurveSet::AppendDerivatives(const Formula& f) {
  const Formula* previous = &f;
  for (int order = 1; order <= 2; ++order) {
    auto d = NewFormula();
    if (previous->CompileError) {
      d->CompileError = true;
    } else {
      const Text255 text = formula::StripEnclosingParens(previous->Derive().view());
      d->CompileText(text.view());
    }
    formulas_.push_back(std::move(d));
    // This points at the formula itself, which stays put when a later push_back moves the vector's
    // pointers.
    previous = formulas_.back().get();
  }
}

Text255 CurveSet::CurveText(const Text255& text, int selector) const {
  const int index = FindFunction(text, selector);
  if (index < 0) return {};
  if (selector == 1) return text;
  const Formula& f = *formulas_[static_cast<std::size_t>(index)];
  const bool earlier = formula::MathError;
  Text255 shown = f.CompileError ? Text255() : formula::Normalize(f.ToText().view());
  formula::MathError = earlier;
  return shown;
}

bool CurveSet::Restore(std::vector<Text255> newestFirst,
                       std::vector<std::unique_ptr<Formula>> formulas) {
  if (formulas.size() != 3 * newestFirst.size() || newestFirst.size() > kMaxFunctions) return false;
  for (const auto& f : formulas)
    if (!f) return false;
  texts_ = std::move(newestFirst);
  formulas_ = std::move(formulas);
  // The kept forms belong to the replaced formulas and would otherwise be handed out for the new
  // ones at the same indexes.
  flat_forms_.clear();
  return true;
}

void CurveSet::ClearFunctions() {
  formulas_.clear();
  flat_forms_.clear();
  texts_.clear();
}

int CurveSet::FindFunction(const Text255& text, int selector) const {
  if (selector < 1 || selector > 6) return -1;
  const auto it = std::find(texts_.begin(), texts_.end(), text);
  if (it == texts_.end()) return -1;
  // Turns the newest-first position into the order added: with three texts, the newest has
  // from_first 2, and selector 5 gives 3 * 2 + 1 = 7.
  const int from_first = static_cast<int>(texts_.end() - it) - 1;
  return 3 * from_first + (selector - 1) % 3;
}

const Formula* CurveSet::FormulaAt(int index) const {
  if (index < 0 || index >= FormulaCount()) return nullptr;
  return formulas_[index].get();
}

Formula* CurveSet::FormulaAt(int index) {
  // The kept form is dropped on hand-out, not on change: fetch the pointer anew before changing a
  // formula whose flat form was asked for since.
  if (index >= 0 && static_cast<std::size_t>(index) < flat_forms_.size())
    flat_forms_[static_cast<std::size_t>(index)] = {};
  return const_cast<Formula*>(std::as_const(*this).FormulaAt(index));
}

std::shared_ptr<const formula::FlatFormula> CurveSet::FlatFormAt(int index) const {
  const Formula* f = FormulaAt(index);
  if (!f) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  if (flat_forms_.size() <= i) flat_forms_.resize(formulas_.size());
  KeptFlatForm& kept = flat_forms_[i];
  // The built flag is separate from the pointer so that a tree too deep for a flat form is tried
  // once, not on each call.
  if (!kept.built) kept = {true, BuildFlatForm(*f)};
  return kept.flat;
}

}  // namespace vdx::plot
