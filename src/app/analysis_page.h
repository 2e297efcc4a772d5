#pragma once

#include <cstdint>

#include "plot/report.h"
#include "toolkit/application.h"
#include "toolkit/notebook.h"

// The analysis page: the curve discussion of a compiled function over an interval.
namespace vdx::app {

namespace analysis {
inline constexpr std::uint16_t kFunction = 147;
inline constexpr std::uint16_t kFirstDerivative = 148;
inline constexpr std::uint16_t kSecondDerivative = 149;
inline constexpr std::uint16_t kFrom = 150;
inline constexpr std::uint16_t kTo = 151;
inline constexpr std::uint16_t kStep = 152;
inline constexpr std::uint16_t kResults = 153;
inline constexpr std::uint16_t kZeros = 154;  // 154 to 158: the analyses of the result list
inline constexpr std::uint16_t kMonotony = 158;
inline constexpr std::uint16_t kIntegrals = 159;
inline constexpr std::uint16_t kArea = 160;  // 160 to 163: area, volume, surface, arc length
inline constexpr std::uint16_t kArcLength = 163;
inline constexpr std::uint16_t kPointSymmetry = 164;
inline constexpr std::uint16_t kAxisSymmetry = 165;
inline constexpr std::uint16_t kSelection = 167;  // its items: the selection after it
inline constexpr std::uint16_t kOfFunction = 168;
inline constexpr std::uint16_t kOfFirstDerivative = 169;
inline constexpr std::uint16_t kOfSecondDerivative = 170;
}  // namespace analysis

void BuildAnalysisPage(toolkit::Notebook& notebook);
void SetAnalysisStartValues(toolkit::Notebook& notebook);
// The function and derivative lines and the result fields are shown only.
void SetAnalysisFieldKinds(toolkit::Application& app, toolkit::Notebook& notebook);

// The page's von, bis and step, its function text and the choice of f, f' or f'' (the
// analysis kind is left to the caller); errors in MathError.
plot::AnalysisRequest ReadAnalysisPage(toolkit::Notebook& notebook);

}  // namespace vdx::app
