#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "formula/flat_formula.h"
#include "formula/formula.h"
#include "formula/text.h"

namespace vdx::plot {

using formula::Formula;
using formula::Text255;

// The flat form of f, shared by the evaluators that take it; nullptr for a tree too deep
// for one.
std::shared_ptr<const formula::FlatFormula> BuildFlatForm(const Formula& f);

// The compiled functions of the plot: for every function added, its formula f and the
// derivatives f' and f'', and its normalised text.
// Invariants: Formulas() holds three formulas per entry of FunctionTexts(), in the order
// the functions were added (f, f', f''); FunctionTexts() is newest first and holds no
// text twice, and at most kMaxFunctions; a derivative that failed to compile is kept with
// its CompileError set. A flat form kept in flat_forms_[i] is built from Formulas()[i] as
// it is: one handed out for changing (the non-const FormulaAt) is built again when asked for.
class CurveSet {
 public:
  static constexpr std::uint8_t kStartColour = 14;
  // Far more functions than anybody enters; a data file holding more is not ours.
  static constexpr std::size_t kMaxFunctions = 1000;

  // Compiles text as a new function in the graph colour; a function that has this text
  // already stays as it is (its curves keep the colours they were drawn in). text becomes
  // its normalised form. False, with MathError set and nothing changed, when the text does
  // not compile or kMaxFunctions are held already.
  bool AddFunction(Text255& text);
  void ClearFunctions();
  // Takes a stored collection as it is (texts newest first, three formulas per text in the
  // order added), without compiling anything again. False, and nothing changed, when the
  // formulas are not three per text or the texts are more than kMaxFunctions.
  bool Restore(std::vector<Text255> newestFirst, std::vector<std::unique_ptr<Formula>> formulas);

  // Index into Formulas() of a function's formula: selector 1 or 4 f, 2 or 5 f', 3 or 6 f''.
  // -1 when no function has exactly this text or the selector is none of these.
  int FindFunction(const Text255& text, int selector) const;
  // A curve's text as the analysis page shows it: selector 1 the function's own text, 2 and
  // 3 its derivatives written back as normalised text ("0" for one that did not compile).
  // Empty when no function has this text.
  Text255 CurveText(const Text255& text, int selector) const;
  // The formula at an index, nullptr outside the collection.
  const Formula* FormulaAt(int index) const;
  Formula* FormulaAt(int index);
  // The flat form of the formula at an index, built when first asked for and kept, so that
  // the analyses of a discussion build it once; nullptr where FormulaAt is or the tree is
  // too deep for one.
  std::shared_ptr<const formula::FlatFormula> FlatFormAt(int index) const;

  const std::vector<std::unique_ptr<Formula>>& Formulas() const { return formulas_; }
  const std::vector<Text255>& FunctionTexts() const { return texts_; }
  int FormulaCount() const { return static_cast<int>(formulas_.size()); }

  std::uint8_t GraphColour() const { return graph_colour_; }
  void SetGraphColour(int c) { graph_colour_ = static_cast<std::uint8_t>(((c % 16) + 16) % 16); }

 private:
  std::unique_ptr<Formula> NewFormula() const;
  void AppendDerivatives(const Formula& f);

  struct KeptFlatForm {
    bool built = false;
    std::shared_ptr<const formula::FlatFormula> flat;
  };

  std::vector<std::unique_ptr<Formula>> formulas_;
  // Indexed as formulas_, shorter where nothing was asked for yet.
  mutable std::vector<KeptFlatForm> flat_forms_;
  std::vector<Text255> texts_;
  std::uint8_t graph_colour_ = kStartColour;
};

}  // namespace vdx::plot
