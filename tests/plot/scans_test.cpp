#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/maths.h"
#include "formula/state.h"
#include "plot/analysis.h"
#include "plot/plot_state.h"
#include "plot_test_support.h"

namespace vdx::plot {
namespace {

using formula::MathError;
using testing::PlotTest;

using ScansTest = PlotTest;

std::vector<double> Xs(const AnalysisList& list) {
  std::vector<double> xs;
  for (const auto& r : list) xs.push_back(r.ValueA.Value());
  return xs;
}

// The size check is fatal because the loop indexes both vectors. It ends only this helper, so the
// calling test goes on with its next case.
void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tol,
                const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << i;
}

TEST_F(ScansTest, Zeros) {
  const double pi = std::acos(-1.0);
  const struct {
    const char* text;
    double from, to, step;
    std::vector<double> zeros;
    double tolerance;
  } cases[] = {
      {"X^2-4", -10, 10, 1, {-2, 2}, 2e-9},
      {"X^2", -10, 10, 1, {-0.000061}, 1e-6},  // where |f| first falls to 1e-8
      {"SIN(X)", -7, 7, 0.5, {-2 * pi, -pi, 0, pi, 2 * pi}, 1e-8},
      {"X-9.5", 0, 10, 1, {}, 0},  // the sign change lies in the step that reaches the end
      {"1/X", -5, 5, 0.1, {}, 0},  // a pole is no zero
      // The bisection passes where x^n is too small to show: it counts as 0 there.
      {"X^3-3*X", -5, 5, 0.5, {-1.7320508, 0, 1.7320508}, 1e-7},
      {"X^3-3*X", -2, 2, 0.05, {-1.7320508, 0, 1.7320508}, 1e-7},
      {"X^5-5*X", -10, 10, 0.1, {-1.4953488, 0, 1.4953488}, 1e-7},
      {"LN(X)", -5, 5, 0.5, {1}, 1e-8},  // failing points are stepped over
      {"X^2+1", -10, 10, 0.1, {}, 0},
      // Approached from below up to the end of a step, the zero 0 is where the next search
      // starts: one record. A distinct zero on the next step's start is a record of its own.
      {"X^3", -1, 5, 1, {-0.001953}, 1e-6},
      {"X^2", -1, 5, 1, {-0.000061}, 1e-6},
      {"(X-0.1)*(X-0.5)", 0, 2, 0.5, {0.1, 0.5}, 1e-7},
  };
  for (const auto& c : cases) {
    const Text255 t = Add(c.text);
    MathError = true;
    const AnalysisList zeros = FindZeros(curves, c.from, c.to, c.step, t, kSelectF);
    EXPECT_FALSE(MathError) << c.text;
    ExpectNear(Xs(zeros), c.zeros, c.tolerance, c.text);
  }
}

TEST_F(ScansTest, ZerosOfADerivativeAndOfAnUnknownText) {
  const Text255 t = Add("X^2-4");
  ExpectNear(Xs(FindZeros(curves, -5, 5, 0.5, t, kSelectF1)), {0}, 1e-8, "f'");
  ExpectNear(Xs(FindZeros(curves, -5, 5, 0.5, t, 5)), {0}, 1e-8, "f' by its curve selector");
  EXPECT_TRUE(FindZeros(curves, -5, 5, 0.5, t, kSelectF2).empty());  // f'' = 2
  EXPECT_TRUE(FindZeros(curves, -5, 5, 0.5, "X^3", kSelectF).empty());
}

// FindZero returns a number even when it fails, so a caller must read MathError before using the
// result. No sign change, a reversed interval and a formula that did not compile all count as
// failures.
TEST_F(ScansTest, FindZeroStandsAlone) {
  const Text255 t = Add("X^2-4");
  const Formula& f = *curves.FormulaAt(0);
  EXPECT_NEAR(FindZero(f, 0, 10, 1).Value(), 2, 2e-9);
  EXPECT_FALSE(MathError);
  FindZero(f, 3, 10, 1);
  EXPECT_TRUE(MathError);
  FindZero(f, 10, 0, 1);  // a > b: nothing to search
  EXPECT_TRUE(MathError);
  Formula broken;
  broken.CompileError = true;
  MathError = false;
  FindZero(broken, -10, 10, 1);
  EXPECT_TRUE(MathError);
}

TEST_F(ScansTest, FewerBisectionsStopFurtherFromTheZero) {
  const Text255 t = Add("X-0.3");
  const Formula& f = *curves.FormulaAt(0);
  // The count starts at 1 and must stay below MaxBisections, so 2 allows one halving. The step
  // from 0 to 1 gives 0.5, where X-0.3 is still 0.2.
  MaxBisections = 2;  // one halving: the middle of the step
  EXPECT_EQ(FindZero(f, 0, 10, 1).Value(), 0.5);
  EXPECT_TRUE(MathError);  // |f| there is above 1e-6
  // MaxBisections is shared state, so it has to be put back or later searches would stop early as
  // well. With 30 there are up to 29 halvings, enough to narrow a step of 1 to about 2e-9.
  MaxBisections = 30;
  EXPECT_NEAR(FindZero(f, 0, 10, 1).Value(), 0.3, 1e-8);
  EXPECT_FALSE(MathError);
}

// The meaning of kind depends on the scan. For extrema 1 is a maximum and 0 a minimum; for
// inflections 1 means f'' changes sign and 0 that it only touches zero; for monotony 1 means
// rising before the change and 0 falling before it, and y stays 0.
struct Expected {
  double x, y;
  int kind;
};

void ExpectResults(const AnalysisList& got, const std::vector<Expected>& want, double tol,
                   const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].ValueA.Value(), want[i].x, tol) << what << i;
    EXPECT_NEAR(got[i].ValueB.Value(), want[i].y, tol) << what << i;
    EXPECT_EQ(got[i].ResultKind, want[i].kind) << what << i;
  }
}

TEST_F(ScansTest, Extrema) {
  const struct {
    const char* text;
    int selector;
    std::vector<Expected> extrema;
  } cases[] = {
      {"X^3-3*X", kSelectF, {{-1, 2, 1}, {1, -2, 0}}},
      {"X^3", kSelectF, {}},  // f' touches 0 without a sign change
      // The search after the minimum closes in on the maximum at 0 at its first step's
      // end, where the next search starts: the maximum is listed once.
      {"X^4-2*X^2", kSelectF, {{-1, -1, 0}, {0, 0, 1}, {1, -1, 0}}},
      {"X^4-4*X^2+3", kSelectF, {{-1.4142136, -1, 0}, {0, 3, 1}, {1.4142136, -1, 0}}},
      {"X^3-3*X", kSelectF1, {{0, -3, 0}}},  // the minimum of f' = 3x^2 - 3
  };
  for (const auto& c : cases) {
    const Text255 t = Add(c.text);
    ExpectResults(FindExtrema(curves, -5, 5, 0.5, t, c.selector), c.extrema, 1e-6, c.text);
  }
}

// MathError after FindExtrema does not mean that the list is useless: for X^3-3*X both extrema are
// returned with the flag set. Only an empty list together with the flag shows that there was
// nothing to list.
TEST_F(ScansTest, ExtremaStopAtTheFirstSearchWithoutAZero) {
  const Text255 t = Add("X^3-3*X");
  MathError = false;
  FindExtrema(curves, -5, 5, 0.5, t, kSelectF);
  EXPECT_TRUE(MathError);  // the search after the minimum finds nothing
  MathError = false;
  EXPECT_TRUE(FindExtrema(curves, -5, 5, 0.5, t, kSelectF2).empty());
  EXPECT_TRUE(MathError);
  MathError = false;
  EXPECT_TRUE(FindExtrema(curves, -5, 5, 0.5, "X^9", kSelectF).empty());
  EXPECT_TRUE(MathError);
}

TEST_F(ScansTest, AnExtremumWhoseNeighbourFailsIsSkippedAndTheScanGoesOn) {
  // f' = COS(X+1.3) + 0.0005/SQRT(X) is 0 near 0.27, where the neighbour 0.27 - 0.5 cannot
  // be evaluated; the minimum and the maximum behind it are still found.
  const Text255 t = Add("SIN(X+1.3)+SQRT(X)/1000");
  const double pi = std::acos(-1.0);
  // The tolerance is wide because the expected values ignore the SQRT(X)/1000 term, which adds
  // about 0.0026 to y at x = 6.55. The next minimum, 3.5 * pi - 1.3 = 9.70, is not expected, as it
  // lies in the step that passes the end at 10.
  ExpectResults(FindExtrema(curves, 0.01, 10, 0.5, t, kSelectF),
                {{1.5 * pi - 1.3, -1, 0}, {2.5 * pi - 1.3, 1, 1}}, 5e-3, t.str());
}

TEST_F(ScansTest, Inflections) {
  const struct {
    const char* text;
    std::vector<Expected> points;
  } cases[] = {
      {"X^3", {{0, 0, 1}}},
      {"X^4", {{0, 0, 0}}},  // f'' = 12x^2 touches 0
      {"X^3-3*X", {{0, 0, 1}}},
      {"X^5-5*X^3", {{-1.2247449, 6.4299106, 1}, {0, 0, 1}, {1.2247449, -6.4299106, 1}}},
  };
  for (const auto& c : cases) {
    const Text255 t = Add(c.text);
    // Whatever curve was selected, the zeros of f'' are listed.
    ExpectResults(FindInflections(curves, -5, 5, 0.5, t), c.points, 1e-3, c.text);
  }
  EXPECT_TRUE(FindInflections(curves, -5, 5, 0.5, "X^5").empty());
}

TEST_F(ScansTest, Monotony) {
  const struct {
    const char* text;
    int selector;
    std::vector<Expected> changes;
  } cases[] = {
      {"X^2", kSelectF, {{0, 0, 0}}},
      {"X^3-3*X", kSelectF, {{-1, 0, 1}, {1, 0, 0}}},
      {"X^3-3*X", kSelectF1, {{0, 0, 0}}},
      {"X^4-2*X^2", kSelectF, {{-1, 0, 0}, {0, 0, 1}, {1, 0, 0}}},  // 0 once: falls, then rises
      {"X^3-3*X", kSelectF2, {}},
      {"X", kSelectF, {}},
  };
  for (const auto& c : cases) {
    const Text255 t = Add(c.text);
    ExpectResults(FindMonotony(curves, -5, 5, 0.5, t, c.selector), c.changes, 1e-6, c.text);
  }
  EXPECT_TRUE(FindMonotony(curves, -5, 5, 0.5, "X^5", kSelectF).empty());
}

// The scans as the plain algorithm runs them: every search walks from its start to the
// end again. The scans must find exactly what this finds.
Real6 WalkingFindZero(const Formula& f, Real6 a, Real6 b, Real6 h) {
  using formula::Abs;
  using formula::Sign;
  const auto at = [&](Real6 x, bool& failed) {
    // Cleared before each evaluation, so that failed speaks of this point alone and not of an
    // earlier one.
    MathError = false;
    const Real6 y = f.Evaluate(x);
    failed = MathError;
    return y;
  };
  Real6 result;
  bool closed = false;
  Real6 x = a;
  while (x <= b && !closed) {
    const Real6 x0 = x;
    x = x + h;
    bool failed0 = false;
    bool failed1 = false;
    const Real6 y0 = at(x0, failed0);
    const Real6 y1 = at(x, failed1);
    // x has already advanced, so continue moves on to the next step and cannot loop on a failing
    // point.
    if (failed0 || failed1) continue;
    // A step is searched if the sign changes across it or if its left end is already nearly zero;
    // the second case catches a zero that lies on a grid point.
    if (Sign(y1) == Sign(y0) && Abs(y0) >= Real6(1e-6)) continue;
    Real6 lo = x0, hi = x, ylo = y0, mid = x0, ym = y0;
    bool failed = false;
    // If the left end is already within 1e-8 of zero the loop does not run, and the result is x0
    // itself.
    for (int k = 1; Abs(ym) > Real6(1e-8) && k < MaxBisections && !failed; ++k) {
      mid = (lo + hi) / Real6(2.0);
      ym = at(mid, failed);
      if (Sign(ym) == Sign(ylo)) {
        lo = mid;
        ylo = ym;
      } else {
        hi = mid;
      }
    }
    result = mid;
    // A middle that cannot be evaluated leaves closed false, so the walk resumes with the next
    // step.
    closed = !failed;
  }
  bool failed = false;
  const Real6 y = closed ? at(result, failed) : Real6();
  // A closed step is not yet a zero. At a pole the sign changes too, but the value there is far
  // above 1e-6; and x < b rejects a hit in the step that reaches the end.
  MathError = !(closed && x < b && !failed && !(Abs(y) > Real6(1e-6)));
  return result;
}

AnalysisList WalkingZeros(const Formula& f, Real6 from, Real6 to, Real6 step) {
  AnalysisList zeros;
  for (Real6 x = from; x < to;) {
    const Real6 z = WalkingFindZero(f, x, to, step);
    if (!MathError) zeros.push_back({z, {}, 0});
    // The start moves past z even when z was rejected, so a pole is not met again. From -10 with
    // step 1 a zero at -2 gives the next start -1. If z lies within the first step, the start
    // still advances by one step, which keeps the loop finite.
    x = x + step <= z ? z + step : x + step;
  }
  // The last search normally ends without a zero, which is no error for the whole scan.
  MathError = false;
  return zeros;
}

TEST_F(ScansTest, ScansFindWhatSearchesWalkingTheWholeTailFind) {
  const char* texts[] = {"X^2-4", "SIN(X)*COS(X)", "(X+1)/(X-3)", "LN(X)*SIN(5*X)", "TAN(X)",
                         "X^3-3*X", "SQRT(4-X^2)-1", "1/X", "ABS(X)-0.5", "X^2",
                         // Tails below 10^-6 and 10^-8: zeros at every step, bisections.
                         "E^(-X^2/2)", "X*E^(-X^2/2)", "(X^2-1)*E^(-X^2/2)"};
  const struct {
    double from, to, step;
  } ranges[] = {{-10, 10, 0.1}, {-5, 5, 0.5}, {-7.3, 4.1, 0.37}, {0, 1, 0.002}, {-10, 10, 0.01}};
  for (const char* text : texts) {
    const Text255 t = Add(text);
    const Formula& f = *curves.FormulaAt(curves.FindFunction(t, kSelectF));
    for (const auto& r : ranges) {
      const AnalysisList want = WalkingZeros(f, r.from, r.to, r.step);
      EXPECT_EQ(FindZeros(curves, r.from, r.to, r.step, t, kSelectF), want)
          << text << " from " << r.from << " step " << r.step;
    }
  }
}

TEST_F(ScansTest, HostileIntervalsAreRefusedOrEndQuickly) {
  const Text255 t = Add("SIN(X)");
  // Refused are steps that are not positive and scans with too many steps, such as 2e9 / 1e-3 =
  // 2e12. The others end by themselves: the reversed interval is empty and 1e30 passes the end at
  // once. At 1e15 adding 1e-3 does not change x.
  const struct {
    double from, to, step;
    bool refused;
  } cases[] = {
      {-10, 10, 0, true},
      {-10, 10, -0.1, true},
      {-1e9, 1e9, 1e-3, true},
      {10, -10, 0.1, false},
      {-10, 10, 1e30, false},
      {1e15, 1e15 + 4000, 1e-3, false},  // steps lost in the precision of x
  };
  for (const auto& c : cases) {
    for (int what = 0; what < 4; ++what) {
      MathError = false;
      AnalysisList found;
      switch (what) {
        case 0:
          found = FindZeros(curves, c.from, c.to, c.step, t, kSelectF);
          break;
        case 1:
          found = FindExtrema(curves, c.from, c.to, c.step, t, kSelectF);
          break;
        case 2:
          found = FindInflections(curves, c.from, c.to, c.step, t);
          break;
        default:
          found = FindMonotony(curves, c.from, c.to, c.step, t, kSelectF);
      }
      EXPECT_TRUE(found.empty()) << c.from << " " << c.step << " " << what;
      // For the rest the flag is left unchecked, because the scans differ in how they leave it
      // after finding nothing.
      if (c.refused) {
        EXPECT_TRUE(MathError) << c.from << " " << c.step << " " << what;
      }
    }
  }
  MathError = false;
  FindZero(*curves.FormulaAt(0), -1e9, 1e9, 1e-6);
  EXPECT_TRUE(MathError);
}

}  // namespace
}  // namespace vdx::plot
