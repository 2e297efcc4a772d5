#pragma once

#include <array>
#include <vector>

#include "formula/real6.h"
#include "formula/text.h"

// The header job of the printed curve discussion, which comes before its sections.
namespace vdx::output {

// The texts of the analysis page's fields f(x), f'(x) and f''(x), in that order.
using CurveTexts = std::array<formula::Text255, 3>;

// The header lines for the curve of the selection (1 f, 2 f', 3 f'') over from .. to: the
// discussed curve, the range, two empty lines, for f itself its two derivatives, and two
// empty lines.
std::vector<formula::Text255> ReportHeaderLines(const CurveTexts& texts, int selection,
                                                formula::Real6 from, formula::Real6 to);

}  // namespace vdx::output
