/*
 * Holds the bisection round limit, initially 30, and resets it on request.
 */
#include "plot/plot_state.h"

namespace vdx::plot {
namespace {

constexpr std::uint16_t kStartBisections = 30;

}  // namespace

std::uint16_t MaxBisections = kStartBisections;

void ResetPlotState() {
  MaxBisections = kStartBisections;
}

}  // namespace vdx::plot
