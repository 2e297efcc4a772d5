#pragma once

#include <cstdint>

namespace vdx::plot {

// The plot layer's global state, one instance of each, kept here together.

// Halving rounds of the bisection that closes in on a zero (the last round is not taken).
extern std::uint16_t MaxBisections;

// Everything back to the start-up state.
void ResetPlotState();

}  // namespace vdx::plot
