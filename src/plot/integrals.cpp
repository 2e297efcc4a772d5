#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "formula/real6.h"
#include "formula/state.h"
#include "plot/analysis.h"
#include "plot/point_evaluator.h"

namespace vdx::plot {

using formula::Abs;
using formula::MathError;

namespace {

const Real6 kZero;
const Real6 kOne = 1.0;
const Real6 kTwo = 2.0;
const Real6 kThree = 3.0;
const Real6 kFour = 4.0;
const Real6 kPi = formula::ConstPi();
constexpr int kMaxDoubleSteps = 500;
const Real6 kSymmetryBound = 1e-10;

Real6 PlainSqrt(Real6 v) {
  return std::sqrt(v.Value());
}

// Evaluates points on their own, a failing one as 0, and remembers whether any failed.
class LenientEvaluator {
 public:
  LenientEvaluator(const CurveSet& curves, int index) : curve_(curves, index) {}
  Real6 operator()(Real6 x) {
    const Point p = curve_.At(x);
    failed_ = failed_ || p.failed;
    return p.failed ? kZero : p.y;
  }
  bool AnyFailed() const { return failed_; }

 private:
  PointEvaluator curve_;
  bool failed_ = false;
};

// The step of a Simpson sum with 2m subintervals and its points in the order the sum
// adds them: b, a, the odd points, then the inner even ones.
Real6 SimpsonStep(int m, Real6 a, Real6 b) {
  return (b - a) / Real6(2.0 * m);
}
std::vector<Real6> SimpsonPoints(int m, Real6 a, Real6 b) {
  const Real6 h = SimpsonStep(m, a, b);
  std::vector<Real6> xs = {b, a};
  xs.reserve(static_cast<std::size_t>(2 * m + 1));
  for (int i = 0; i < m; ++i) xs.push_back(a + Real6(2.0 * i + 1) * h);
  for (int i = 1; i < m; ++i) xs.push_back(a + Real6(2.0 * i) * h);
  return xs;
}
// The sum over gs, the integrand at SimpsonPoints(m, a, b).
Real6 SimpsonOfValues(std::span<const Real6> gs, int m, Real6 h) {
  Real6 s = gs[0] + gs[1];
  const auto odd = static_cast<std::size_t>(m);
  for (std::size_t i = 2; i < 2 + odd; ++i) s += kFour * gs[i];
  for (std::size_t i = 2 + odd; i < gs.size(); ++i) s += kTwo * gs[i];
  return s * h / kThree;
}

// A formula at the points of each Simpson sum, a failing point as 0, each sum's points
// evaluated a block at a time the first time an integral asks for them: the four
// integrals refine over the same sums. A sum's inner even points are mostly the points of
// the sum with half as many subintervals, to the bit; their values are taken from there.
// Invariant: levels_[m] holds SimpsonPoints(m, a_, b_) and the values there; failed_
// tells whether any point evaluated so far failed.
class SimpsonValues {
 public:
  SimpsonValues(const CurveSet& curves, int index, Real6 a, Real6 b)
      : curve_(curves, index), a_(a), b_(b) {}
  const std::vector<Real6>& At(int m) {
    const auto [at, added] = levels_.try_emplace(m);
    if (added) Fill(at->second, m);
    return at->second.values;
  }
  bool AnyFailed() const { return failed_; }

 private:
  struct Level {
    std::vector<Real6> xs, values;
  };

  void Fill(Level& level, int m) {
    level.xs = SimpsonPoints(m, a_, b_);
    level.values.assign(level.xs.size(), kZero);
    std::vector<bool> known(level.xs.size(), false);
    if (const auto half = levels_.find(m / 2); m % 2 == 0 && half != levels_.end())
      TakeFromHalf(half->second, m, level, known);
    std::vector<Real6> unknown;
    for (std::size_t i = 0; i < level.xs.size(); ++i)
      if (!known[i]) unknown.push_back(level.xs[i]);
    const std::vector<Point> points = curve_.AtEach(unknown);
    auto next = points.begin();
    for (std::size_t i = 0; i < level.xs.size(); ++i) {
      if (known[i]) continue;
      level.values[i] = next->failed ? kZero : next->y;
      failed_ = failed_ || next->failed;
      ++next;
    }
  }

  // b, a and each inner even point a + 2i h of sum m from sum k = m / 2, where it holds
  // the same number: its odd point a + (2j + 1) 2h for i = 2j + 1, its even one for i = 2j.
  static void TakeFromHalf(const Level& half, int m, Level& level, std::vector<bool>& known) {
    const auto k = static_cast<std::size_t>(m / 2);
    const auto take = [&](std::size_t to, std::size_t from) {
      if (!(level.xs[to] == half.xs[from])) return;
      level.values[to] = half.values[from];
      known[to] = true;
    };
    take(0, 0);
    take(1, 1);
    for (std::size_t i = 1; i < 2 * k; ++i)
      take(2 * k + 1 + i, i % 2 == 1 ? 2 + (i - 1) / 2 : k + 1 + i / 2);
  }

  PointEvaluator curve_;
  Real6 a_, b_;
  std::map<int, Level> levels_;
  bool failed_ = false;
};

// Simpson sums with twice as many subintervals each time, until the relative change is
// within the tolerance or 512 subintervals have been summed. integrand(m) gives the
// integrand at SimpsonPoints(m, a, b).
template <typename Integrand>
Real6 Refined(Integrand integrand, Real6 a, Real6 b, Real6 tolerance) {
  const auto sum = [&](int m) { return SimpsonOfValues(integrand(m), m, SimpsonStep(m, a, b)); };
  Real6 previous = sum(2);
  Real6 current;
  for (int m = 4; m <= kMaxDoubleSteps; m *= 2) {
    current = sum(m);
    const Real6 change = current == kZero ? kZero : Abs((current - previous) / current);
    previous = current;
    if (change <= tolerance) break;
  }
  return current;
}

// Each value of ys mapped by g, or of ys and zs pointwise.
template <typename G>
std::vector<Real6> Mapped(const std::vector<Real6>& ys, G g) {
  std::vector<Real6> out;
  out.reserve(ys.size());
  for (const Real6 y : ys) out.push_back(g(y));
  return out;
}
template <typename G>
std::vector<Real6> Mapped(const std::vector<Real6>& ys, const std::vector<Real6>& zs, G g) {
  std::vector<Real6> out;
  out.reserve(ys.size());
  for (std::size_t i = 0; i < ys.size(); ++i) out.push_back(g(ys[i], zs[i]));
  return out;
}

}  // namespace

Real6 SimpsonSum(const std::function<Real6(Real6)>& g, int m, Real6 a, Real6 b) {
  std::vector<Real6> gs;
  for (const Real6 x : SimpsonPoints(m, a, b)) gs.push_back(g(x));
  return SimpsonOfValues(gs, m, SimpsonStep(m, a, b));
}

IntegralValues Integrals(const CurveSet& curves, Real6 a, Real6 b, Real6 tolerance,
                         const Text255& text, int selector) {
  if (selector != kSelectF && selector != kSelectF1) return {};
  const int index = curves.FindFunction(text, selector);
  if (index < 0) return {};
  const Formula& function = *curves.FormulaAt(index);
  const Formula& derivative = *curves.FormulaAt(index + 1);
  IntegralValues v;
  // A formula that did not compile is only half built: what needs it stays 0.
  if (function.CompileError) {
    MathError = true;
    return v;
  }
  SimpsonValues f(curves, index, a, b);
  v.Area = Refined([&](int m) -> const std::vector<Real6>& { return f.At(m); }, a, b, tolerance);
  v.Volume = Refined([&](int m) { return Mapped(f.At(m), [](Real6 y) { return kPi * (y * y); }); },
                     a, b, tolerance);
  if (derivative.CompileError) {
    MathError = true;
    return v;
  }
  SimpsonValues d(curves, index + 1, a, b);
  const auto stretch = [](Real6 slope) { return PlainSqrt(kOne + slope * slope); };
  v.Surface = Refined(
      [&](int m) {
        return Mapped(f.At(m), d.At(m),
                      [&](Real6 y, Real6 slope) { return kTwo * kPi * y * stretch(slope); });
      },
      a, b, tolerance);
  v.ArcLength = Refined([&](int m) { return Mapped(d.At(m), stretch); }, a, b, tolerance);
  MathError = f.AnyFailed() || d.AnyFailed();
  return v;
}

SymmetryAnswers TestSymmetry(const CurveSet& curves, std::int16_t n, Real6 h, const Text255& text,
                             int selector) {
  SymmetryAnswers answers;
  const int index = curves.FindFunction(text, selector);
  if (index < 0 || n < 1) return answers;
  if (curves.FormulaAt(index)->CompileError) {
    MathError = true;  // never evaluated
    return answers;
  }
  LenientEvaluator f(curves, index);
  Real6 x;
  // Once both answers are no, further samples change nothing.
  for (int i = 1; i <= n && (answers.Point || answers.Axis); ++i) {
    x += h;
    const Real6 left = f(-x);
    const Real6 right = f(x);
    if (answers.Point) answers.Point = Abs(left + right) < kSymmetryBound;
    if (answers.Axis) answers.Axis = Abs(right - left) < kSymmetryBound;
  }
  MathError = f.AnyFailed();
  return answers;
}

}  // namespace vdx::plot
