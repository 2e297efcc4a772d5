/*
 * Reads text fields as formulas and gathers an analysis request from them. An error in one field
 * stays in MathError through the rest, so a caller clears the flag beforehand and checks it once
 * at the end.
 */
#include "plot/input_conversion.h"

#include <cmath>

#include "formula/formula.h"
#include "formula/state.h"

namespace vdx::plot {

namespace f = formula;

f::Real6 EvaluateInput(std::string_view text, bool evaluate) {
  const bool earlier = f::MathError;
  // Cleared so that an earlier field's error does not stop this one from being evaluated; the OR
  // below brings it back.
  f::MathError = false;
  const auto formula = f::CompileFormula(text);
  f::Real6 value;
  if (!f::MathError && evaluate) {
    value = formula->Evaluate(1.0);
    if (!f::MathError && std::fabs(value.Value()) >= kInputBound) f::MathError = true;
  }
  f::MathError = f::MathError || earlier;
  return value;
}

AnalysisRequest ReadAnalysisSettings(std::string_view from, std::string_view to,
                                     std::string_view step, const f::Text255& function,
                                     int selection) {
  AnalysisRequest request;
  request.From = EvaluateInput(from, true);
  request.To = EvaluateInput(to, true);
  request.Step = EvaluateInput(step, true);
  request.FunctionText = function;
  request.Selection = selection;
  if (f::RemoveBlanks(function.view()).empty()) f::MathError = true;
  return request;
}

}  // namespace vdx::plot
