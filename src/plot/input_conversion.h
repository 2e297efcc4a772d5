#pragma once

#include <string_view>

#include "formula/real6.h"
#include "formula/text.h"
#include "plot/plot_view.h"
#include "plot/report.h"

// How every numeric field is read: its text is a formula, evaluated at x = 1, so a pupil
// may type 2*PI. The program's pages and the batch tool read their values through these.
namespace vdx::plot {

// Magnitudes from this bound on are refused: the 32-bit range of the old fields.
inline constexpr double kInputBound = 2147483647.0;

// The text normalised, compiled and, when evaluate is set, evaluated at x = 1. Errors
// accumulate in MathError; the value is meaningful only when MathError is clear and
// evaluate was set (otherwise 0).
formula::Real6 EvaluateInput(std::string_view text, bool evaluate);

// The analysis page's from, to and step fields, its function text and its selection
// (1 f, 2 f', 3 f''). A function text that is empty without its blanks sets MathError.
AnalysisRequest ReadAnalysisSettings(std::string_view from, std::string_view to,
                                     std::string_view step, const formula::Text255& function,
                                     int selection);

}  // namespace vdx::plot
