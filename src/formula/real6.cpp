#include "formula/real6.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vdx::formula {
namespace {

using namespace real6_detail;

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kMaxBits =
    (kMaxExponent << 52) | (((std::uint64_t{1} << 39) - 1) << kDropped);

constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kSignificandTop = std::uint64_t{1} << 39;  // a Real6's leading bit

// A Real6's 40-bit significand and its biased exponent field; x not zero.
struct Split {
  std::uint64_t significand;
  int exponent;
};
Split SplitOf(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return {((bits & kFractionMask) | std::uint64_t{1} << 52) >> kDropped,
          static_cast<int>(ExponentField(bits))};
}

// How many sums x + h, (x + h) + h, ... in a row advance by the same amount, which goes to
// *advance; 0 where that is not sure. Then every sum is exact in double arithmetic
// (h is at most 12 binary places below x's last one), stays in x's binary order of
// magnitude and rounds the same way (not a tie), so only the significand changes.
std::uint64_t EvenSteps(Real6 x, Real6 h, double* advance) {
  if (!(h > Real6()) || x == Real6()) return 0;
  const Split sx = SplitOf(x.Value());
  const Split sh = SplitOf(h.Value());
  const int shift = sx.exponent - sh.exponent;
  if (shift > 12 || shift < -20 || sx.exponent < 1000 || sx.exponent > 1100) return 0;
  // h = (q + rest / 2^shift) units of x's last place.
  std::uint64_t q = 0;
  bool up = false;
  if (shift <= 0) {
    q = sh.significand << -shift;
  } else {
    q = sh.significand >> shift;
    const std::uint64_t rest = sh.significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest == half) return 0;  // a tie goes to even: the steps alternate
    up = rest > half;
  }
  const std::uint64_t step = q + (up ? 1 : 0);
  if (step == 0 || q + 1 >= 2 * kSignificandTop) return 0;
  // 2^(exponent - 1075 + kDropped), a normal double: its exponent field alone.
  const auto unit =
      std::bit_cast<double>(static_cast<std::uint64_t>(sx.exponent - 52 + kDropped) << 52);
  *advance = static_cast<double>(step) * unit;
  const std::uint64_t m = sx.significand;
  if (x > Real6()) {
    // Rising: each sum below 2^40 units, so its last place stays.
    const std::uint64_t limit = 2 * kSignificandTop - 1 - q;
    return m > limit ? 0 : (limit - m) / step + 1;
  }
  // Falling in magnitude: each difference at least 2^39 units.
  const std::uint64_t low = kSignificandTop + q + 1;
  return m < low ? 0 : (m - low) / step + 1;
}

}  // namespace

void FillSteps(Real6 start, Real6 h, std::span<Real6> points) {
  std::size_t i = 0;
  Real6 x = start;
  while (i < points.size()) {
    points[i++] = x;
    double advance = 0.0;
    const std::uint64_t even =
        std::min<std::uint64_t>(EvenSteps(x, h, &advance), points.size() - i);
    for (std::uint64_t k = 1; k <= even; ++k)
      points[i++] = Real6(x.Value() + static_cast<double>(k) * advance);
    x = points[i - 1] + h;
  }
}

// A value inside the range would also come back as the maximum, so the caller must test the
// exponent first, as Round does.
double Real6::Saturated(double v) {
  if (std::isnan(v)) return 0.0;
  const std::uint64_t sign = std::bit_cast<std::uint64_t>(v) & kSignBit;
  if (std::isinf(v)) return std::bit_cast<double>(kMaxBits | sign);
  const std::uint64_t exponent = ExponentField(RoundedBits(std::bit_cast<std::uint64_t>(v)));
  if (exponent < kMinExponent) return 0.0;
  return std::bit_cast<double>(kMaxBits | sign);
}

Real6 Real6::Max() {
  return FromExact(std::bit_cast<double>(kMaxBits));
}

Real6 Real6::FromBytes(const Bytes& bytes) {
  if (bytes[0] == 0) return Real6();
  std::uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  const std::uint64_t sign = (fraction >> 39) & 1;
  fraction &= (std::uint64_t{1} << 39) - 1;
  // 894 is 1023 - 129, the difference between the two exponent biases. The bytes 82 00 00 00 00 80
  // in hex give 130 + 894 = 1024 with the sign bit set, which is -2.
  const std::uint64_t exponent = std::uint64_t{bytes[0]} + 894;
  return FromExact(std::bit_cast<double>((sign << 63) | (exponent << 52) | (fraction << kDropped)));
}

Real6::Bytes Real6::ToBytes() const {
  Bytes out{};
  if (value_ == 0.0) return out;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value_);
  std::uint64_t fraction = (bits >> kDropped) & ((std::uint64_t{1} << 39) - 1);
  if (bits & kSignBit) fraction |= std::uint64_t{1} << 39;
  // The class invariant keeps this between 1 and 255, so it fits the byte and is not mistaken for
  // zero.
  out[0] = static_cast<std::uint8_t>(ExponentField(bits) - 894);
  for (int i = 1; i <= 5; ++i) {
    out[i] = static_cast<std::uint8_t>(fraction & 0xFF);
    fraction >>= 8;
  }
  return out;
}

Real6 ConstE() {
  return Real6::FromBytes({0x82, 0x14, 0x3A, 0x54, 0xF8, 0x2D});
}
Real6 ConstPi() {
  return Real6::FromBytes({0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49});
}
Real6 ConstHalfPi() {
  return Real6::FromBytes({0x81, 0x21, 0xA2, 0xDA, 0x0F, 0x49});
}
Real6 ConstMaxInt() {
  return Real6::FromBytes({0x9F, 0x00, 0xFE, 0xFF, 0xFF, 0x7F});
}

}  // namespace vdx::formula
