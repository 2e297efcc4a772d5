#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "plot/plot_view.h"
#include "toolkit/notebook.h"

// The graph page: the plot view, the switches for labels and grid, and the entry of points.
namespace vdx::app {

namespace graph {
inline constexpr std::uint16_t kLabels = 104;
inline constexpr std::uint16_t kGrid = 227;
inline constexpr std::uint16_t kPointX = 234;
inline constexpr std::uint16_t kPointY = 235;
inline constexpr std::uint16_t kAppendPoint = 236;
inline constexpr std::uint16_t kInsertPoint = 237;
}  // namespace graph

// A plain decimal number, as the point fields take it: sign, digits with an optional point,
// an optional exponent ("1e3"), blanks around; nullopt for anything else (no formulas).
std::optional<formula::Real6> ReadDecimal(std::string_view text);

// The plot view and "{K}oordinaten", the first views of the page; the plot view is returned.
plot::PlotView& BuildGraphPageFront(toolkit::Notebook& notebook);
// The page's other views, inserted after the other pages were filled.
void BuildGraphPageRest(toolkit::Notebook& notebook);

}  // namespace vdx::app
