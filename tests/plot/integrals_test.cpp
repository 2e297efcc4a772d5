/*
 * Checks the four integrals of a curve (area, volume and surface of its rotation about the x axis,
 * and arc length) and the symmetry test. Known results come first; then a plain version of the
 * algorithm, written out here, must agree with Integrals to the last bit. Surface and arc length
 * also need the derivative of the chosen formula, which is the next one in the curve set. Points
 * that fail count as zero and are reported through MathError once the sums are done.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "formula/state.h"
#include "plot/analysis.h"
#include "plot_test_support.h"

namespace vdx::plot {
namespace {

using formula::MathError;
using testing::PlotTest;

using IntegralsTest = PlotTest;

const double kPi = std::acos(-1.0);

TEST_F(IntegralsTest, SimpsonIsExactForCubics) {
  int calls = 0;
  const auto cube = [&](Real6 x) {
    ++calls;
    return x * x * x;
  };
  EXPECT_NEAR(SimpsonSum(cube, 2, 0, 2).Value(), 4, 1e-10);
  // With m = 2 the points are 0, 0.5, 1, 1.5 and 2. Simpson's weights give 0.5 / 3 * (0 + 0.5 + 2
  // + 13.5 + 8) = 4.
  EXPECT_EQ(calls, 5);  // 2m + 1 points
  EXPECT_EQ(SimpsonSum(cube, 3, 1, 1).Value(), 0);
}

TEST_F(IntegralsTest, FourIntegrals) {
  const struct {
    const char* text;
    double a, b, tolerance;
    double area, volume, surface, arc;
    // The error allowed for the row, apart from the tolerance that steers the refinement. A NAN
    // among the expected values leaves that integral unchecked.
    double within;
  } cases[] = {
      {"X^2", 0, 3, 0.1, 9, NAN, NAN, NAN, 1e-9},  // exact: stops at the second sum
      {"SIN(X)", 0, kPi, 0.001, 2, kPi * kPi / 2, NAN, NAN, 1e-4},
      {"SIN(X)", -kPi, kPi, 0.001, 0, NAN, NAN, NAN, 1e-6},  // no absolute values
      {"SQRT(X)", 0, 1, 0.001, 2.0 / 3, kPi / 2, NAN, NAN, 1e-2},
      {"X", 0, 1, 0.001, 0.5, kPi / 3, kPi * std::sqrt(2.0), std::sqrt(2.0), 1e-6},
      {"-1", 0, 2, 0.1, -2, 2 * kPi, -4 * kPi, 2, 1e-6},  // a negative surface
  };
  for (const auto& c : cases) {
    const Text255 t = Add(c.text);
    const IntegralValues v = Integrals(curves, c.a, c.b, c.tolerance, t, kSelectF);
    // The order has to match that of the wanted values below, since the loop pairs them by index.
    const double got[] = {v.Area.Value(), v.Volume.Value(), v.Surface.Value(), v.ArcLength.Value()};
    const double want[] = {c.area, c.volume, c.surface, c.arc};
    for (int i = 0; i < 4; ++i) {
      if (std::isnan(want[i])) continue;
      EXPECT_NEAR(got[i], want[i], c.within) << c.text << " " << i;
    }
  }
}

TEST_F(IntegralsTest, OfTheDerivativeUnknownTextsAndSelectorThree) {
  const Text255 t = Add("X^2");
  // The curve is now 2x: its area from 0 to 1 is 1, and its slope of 2 gives the arc length sqrt(1
  // + 2 * 2).
  const IntegralValues d = Integrals(curves, 0, 1, 0.001, t, kSelectF1);
  EXPECT_NEAR(d.Area.Value(), 1, 1e-9);
  EXPECT_NEAR(d.ArcLength.Value(), std::sqrt(5.0), 1e-9);  // f'' = 2
  // Two requests that give zeros throughout: the second derivative, for whose slope the set holds
  // no third one, and a text that was not added.
  for (const IntegralValues& v : {Integrals(curves, 0, 1, 0.1, t, kSelectF2),
                                  Integrals(curves, 0, 1, 0.1, "X^3", kSelectF)}) {
    EXPECT_EQ(v.Area.Value(), 0);
    EXPECT_EQ(v.Volume.Value(), 0);
    EXPECT_EQ(v.Surface.Value(), 0);
    EXPECT_EQ(v.ArcLength.Value(), 0);
  }
}

TEST_F(IntegralsTest, FailingPointsCountAsZeroAndSetTheFlagAfterwards) {
  const Text255 t = Add("SQRT(X)");
  // Set after Add, because Add clears the flag.
  MathError = true;  // a flag left over does not spoil the sums
  const IntegralValues right = Integrals(curves, 0, 1, 0.001, t, kSelectF);
  EXPECT_TRUE(MathError);  // SQRT(X)'s derivative fails at 0
  const IntegralValues both = Integrals(curves, -1, 1, 0.001, t, kSelectF);
  EXPECT_TRUE(MathError);
  // Left of zero the root fails and adds nothing, so both ranges have the area 2/3, apart from the
  // coarser sampling of the wider one.
  EXPECT_NEAR(both.Area.Value(), right.Area.Value(), 2e-2);
  const Text255 u = Add("X^2");
  Integrals(curves, 0, 1, 0.1, u, kSelectF);
  EXPECT_FALSE(MathError);
}

TEST_F(IntegralsTest, ADerivativeThatDidNotCompileIsNeverEvaluated) {
  const Text255 t = Add(testing::Nested(12));
  const IntegralValues v = Integrals(curves, 0, 1, 0.001, t, kSelectF);
  EXPECT_TRUE(MathError);
  // Area and volume need the function alone, which did compile; surface and arc length need the
  // failed derivative and stay zero.
  EXPECT_GT(v.Area.Value(), 0.1);
  EXPECT_GT(v.Volume.Value(), 0.1);
  EXPECT_EQ(v.Surface.Value(), 0);
  EXPECT_EQ(v.ArcLength.Value(), 0);
  MathError = false;
  const IntegralValues d = Integrals(curves, 0, 1, 0.001, t, kSelectF1);
  EXPECT_TRUE(MathError);
  EXPECT_EQ(d.Area.Value(), 0);
  EXPECT_EQ(d.ArcLength.Value(), 0);
  MathError = false;
  const SymmetryAnswers s = TestSymmetry(curves, 5, 1, t, kSelectF1);
  EXPECT_TRUE(MathError);
  EXPECT_TRUE(s.Point && s.Axis);  // as for a function not drawn
}

// The integrals as the plain algorithm computes them: each Simpson sum evaluates its
// points one by one through SimpsonSum. Integrals must give the same bits and flag.
struct PlainIntegrals {
  IntegralValues values;
  bool failed = false;
};
// Takes the formula f and its derivative d, and returns the four integrals together with a note
// whether a point failed.
PlainIntegrals PlainlyIntegrated(const Formula& f, const Formula& d, Real6 a, Real6 b,
                                 Real6 tolerance) {
  PlainIntegrals out;
  // Clears the flag before each evaluation, so that one failing point does not spoil the next, and
  // collects failures in out.failed. A failing point counts as zero.
  const auto lenient = [&](const Formula& g, Real6 x) {
    MathError = false;
    const Real6 y = g.Evaluate(x);
    out.failed = out.failed || MathError;
    return MathError ? Real6() : y;
  };
  // Doubles m from 4 up to 256, the last power of two below 500, until the relative change is
  // within the tolerance. A sum of zero counts as unchanged, which avoids the division and ends
  // the refinement at once.
  const auto refined = [&](const std::function<Real6(Real6)>& g) {
    Real6 previous = SimpsonSum(g, 2, a, b);
    Real6 current;
    for (int m = 4; m <= 500; m *= 2) {
      current = SimpsonSum(g, m, a, b);
      const Real6 change =
          current == Real6() ? Real6() : formula::Abs((current - previous) / current);
      previous = current;
      if (change <= tolerance) break;
    }
    return current;
  };
  // The formula system's own constant and not kPi, as volume and surface must agree to the last
  // bit.
  const Real6 pi = formula::ConstPi();
  const auto stretch = [&](Real6 x) {
    const Real6 slope = lenient(d, x);
    return Real6(std::sqrt((Real6(1.0) + slope * slope).Value()));
  };
  out.values.Area = refined([&](Real6 x) { return lenient(f, x); });
  out.values.Volume = refined([&](Real6 x) {
    const Real6 y = lenient(f, x);
    return pi * (y * y);
  });
  // The factors are multiplied from left to right; another grouping could round differently and
  // break the comparison of bits.
  out.values.Surface =
      refined([&](Real6 x) { return Real6(2.0) * pi * lenient(f, x) * stretch(x); });
  out.values.ArcLength = refined(stretch);
  return out;
}

TEST_F(IntegralsTest, TheSumsOfThePlainRefinement) {
  const char* texts[] = {
      "SQRT(X^2+1)/(X+2)", "E^(-X^2/2)", "SIN(X)*COS(X)", "LN(X)", "1/X", "X^3-2*X"};
  // The first and third ranges cross zero, where LN(X) fails on the left. Tolerance 0 asks for the
  // full refinement, and the range from 2 to 2 has no width.
  const struct {
    double a, b, tolerance;
  } ranges[] = {{-10, 10, 0.01}, {0, 3, 0.001}, {-1, 2, 0}, {2, 2, 0.1}};
  for (const char* text : texts) {
    const Text255 t = Add(text);
    const int index = curves.FindFunction(t, kSelectF);
    for (const auto& r : ranges) {
      const PlainIntegrals want = PlainlyIntegrated(
          *curves.FormulaAt(index), *curves.FormulaAt(index + 1), r.a, r.b, r.tolerance);
      const IntegralValues got = Integrals(curves, r.a, r.b, r.tolerance, t, kSelectF);
      EXPECT_EQ(MathError, want.failed) << text << " from " << r.a;
      const Real6 pairs[][2] = {{got.Area, want.values.Area},
                                {got.Volume, want.values.Volume},
                                {got.Surface, want.values.Surface},
                                {got.ArcLength, want.values.ArcLength}};
      // Compares the stored bytes, so even a difference in the last place counts.
      for (const auto& p : pairs)
        EXPECT_EQ(p[0].ToBytes(), p[1].ToBytes()) << text << " from " << r.a << " to " << r.b;
    }
  }
}

TEST_F(IntegralsTest, ToleranceZeroRefinesToTheEnd) {
  const Text255 t = Add("E^X");
  const double e = 2.7182818;  // the system's E
  const double exact = (e - 1) / std::log(e);
  // Tolerance 1 accepts the first change here, so the step stays at 1/8. Simpson's error is then
  // about (1/8)^4 / 180 * (e - 1), or 2.3e-6, well above the 1e-7 tested below.
  const double coarse = Integrals(curves, 0, 1, 1, t, kSelectF).Area.Value();
  const double fine = Integrals(curves, 0, 1, 0, t, kSelectF).Area.Value();
  EXPECT_GT(std::fabs(coarse - exact), 1e-7);  // one refinement only: 8 subintervals
  EXPECT_NEAR(fine, exact, 1e-10);
}

TEST_F(IntegralsTest, Symmetry) {
  const struct {
    const char* text;
    bool point, axis;
  } cases[] = {
      {"X^2", false, true},    {"SIN(X)", true, false}, {"X+1", false, false},
      {"COS(X)", false, true}, {"0", true, true},
  };
  for (const auto& c : cases) {
    const Text255 t = Add(c.text);
    const SymmetryAnswers s = TestSymmetry(curves, 5, 1, t, kSelectF);
    EXPECT_EQ(s.Point, c.point) << c.text;
    EXPECT_EQ(s.Axis, c.axis) << c.text;
    EXPECT_FALSE(MathError);
  }
  // Both answers start as true and a failed comparison withdraws them. With an unknown text, or
  // the range 0 below, there is nothing to compare and both remain.
  const SymmetryAnswers unknown = TestSymmetry(curves, 5, 1, "X^3", kSelectF);
  EXPECT_TRUE(unknown.Point && unknown.Axis);
  const Text255 t = Add("X^3");
  const SymmetryAnswers none = TestSymmetry(curves, 0, 1, t, kSelectF);
  EXPECT_TRUE(none.Point && none.Axis);
  const SymmetryAnswers d2 = TestSymmetry(curves, 5, 1, t, kSelectF2);  // f'' = 6x
  EXPECT_TRUE(d2.Point);
  EXPECT_FALSE(d2.Axis);
}

TEST_F(IntegralsTest, SymmetryJudgesEveryPointOnItsOwn) {
  // LN(X) fails on the left; the flag is set, but each comparison is still made.
  const Text255 u = Add("LN(X)");
  // At x = 1 both sides are zero: LN(-1) fails and counts as 0, and ln 1 is 0. The second sample
  // is the first to tell them apart.
  const SymmetryAnswers s = TestSymmetry(curves, 3, 1, u, kSelectF);
  EXPECT_TRUE(MathError);
  EXPECT_FALSE(s.Point);  // |0 + ln 2| at the second sample
  EXPECT_FALSE(s.Axis);
}

}  // namespace
}  // namespace vdx::plot
