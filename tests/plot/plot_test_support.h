#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "formula/state.h"
#include "formula/text.h"
#include "plot/curve_set.h"
#include "plot/plot_state.h"

namespace vdx::formula {

inline void PrintTo(const Text255& t, std::ostream* os) {
  *os << '"' << t.str() << '"';
}

}  // namespace vdx::formula

namespace vdx::plot::testing {

// SIN(SIN(...(X))): the derivative texts grow with each level; from 6 levels on f'' no
// longer fits 255 characters, from 12 on f' does not either.
inline std::string Nested(int depth) {
  std::string t = "X";
  for (int i = 0; i < depth; ++i) t = "SIN(" + t + ")";
  return t;
}

// Every test starts from the start-up state of the engine and the plot layer.
class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  // Adds a function and returns its stored (normalised) text.
  Text255 Add(const std::string& text) {
    Text255 t = text;
    formula::MathError = false;
    EXPECT_TRUE(curves.AddFunction(t)) << text;
    return t;
  }

  CurveSet curves;

 private:
  static void Reset() {
    formula::ResetFormulaState();
    ResetPlotState();
  }
};

}  // namespace vdx::plot::testing
