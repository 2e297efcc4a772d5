#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>

namespace vdx::formula {

// The system's one number format: 6 bytes, exponent biased by 129, 39 fraction bits.
// Invariant: value_ is always exactly representable as a Real6 (40 significant bits,
// magnitude 0 or between 2^-128 and the largest Real6), so every value that is printed,
// stored or compared behaves as the 6-byte number. Arithmetic rounds to nearest; results
// beyond the range saturate (callers that must report overflow use Real6::Fits first).
class Real6 {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  constexpr Real6() : value_(0.0) {}
  // For scratch slots that are written before they are read (the flat evaluator's stack).
  struct Unset {};
  explicit Real6(Unset) {}               // NOLINT(cppcoreguidelines-pro-type-member-init)
  Real6(double v) : value_(Round(v)) {}  // NOLINT(google-explicit-constructor)

  double Value() const { return value_; }

  static Real6 FromBytes(const Bytes& bytes);
  Bytes ToBytes() const;

  // Whether v, rounded to 6-byte precision, stays within the representable range.
  static bool Fits(double v);
  // v rounded, or nullopt when it leaves the range: one rounding for both answers.
  static std::optional<Real6> Checked(double v);
  static Real6 Max();

  friend Real6 operator+(Real6 a, Real6 b) { return Real6(a.value_ + b.value_); }
  friend Real6 operator-(Real6 a, Real6 b) { return Real6(a.value_ - b.value_); }
  friend Real6 operator*(Real6 a, Real6 b) { return Real6(a.value_ * b.value_); }
  friend Real6 operator/(Real6 a, Real6 b) { return Real6(a.value_ / b.value_); }
  Real6 operator-() const { return FromExact(-value_); }
  Real6& operator+=(Real6 b) { return *this = *this + b; }
  Real6& operator-=(Real6 b) { return *this = *this - b; }
  Real6& operator*=(Real6 b) { return *this = *this * b; }

  friend bool operator==(Real6 a, Real6 b) { return a.value_ == b.value_; }
  // Plain comparisons rather than <=>: they sit on the evaluator's hot path.
  friend bool operator<(Real6 a, Real6 b) { return a.value_ < b.value_; }
  friend bool operator>(Real6 a, Real6 b) { return a.value_ > b.value_; }
  friend bool operator<=(Real6 a, Real6 b) { return a.value_ <= b.value_; }
  friend bool operator>=(Real6 a, Real6 b) { return a.value_ >= b.value_; }

 private:
  static double Round(double v);
  static double Saturated(double v);
  static Real6 FromExact(double v) {
    Real6 r;
    r.value_ = v == 0.0 ? 0.0 : v;  // never a negative zero
    return r;
  }

  double value_;
};

inline Real6 Abs(Real6 x) {
  return x < Real6() ? -x : x;
}
inline double Magnitude(Real6 x) {
  return x.Value() < 0 ? -x.Value() : x.Value();
}

// points[0] = start and each further point the Real6 sum of the one before and h, to the
// bit. Within a binary order of magnitude the sums mostly advance by one and the same
// amount, which gives whole runs of points without the sum before each: a walk's points
// no longer wait for one another.
void FillSteps(Real6 start, Real6 h, std::span<Real6> points);

// Constants with the bytes the system stores for them.
Real6 ConstE();       // 2.7182818 (seven decimals, not the full e)
Real6 ConstPi();      // 3.14159265358830
Real6 ConstHalfPi();  // 1.57079632679415
Real6 ConstMaxInt();  // 2147483647

namespace real6_detail {
constexpr int kDropped = 52 - 39;
constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDropped) - 1;
// Double exponent fields of the Real6 exponent bytes 1 and 255.
constexpr std::uint64_t kMinExponent = 1 + 894;
constexpr std::uint64_t kMaxExponent = 255 + 894;

// The bits of a double rounded to 39 fraction bits, half to even; a carry may raise the
// exponent. Without a branch: the dropped bits plus just under a half carry into the kept
// ones exactly when they exceed a half, and a half itself carries when the lowest kept
// bit adds the missing one.
inline std::uint64_t RoundedBits(std::uint64_t bits) {
  const std::uint64_t lowest_kept = (bits >> kDropped) & 1;
  return (bits + (kDroppedMask >> 1) + lowest_kept) & ~kDroppedMask;
}
// RoundedBits in double arithmetic, which vectorises without 64-bit integer compares:
// Veltkamp's split by 2^13 + 1 rounds to 53 - 13 bits, to nearest, and in the default
// rounding mode a tie goes to even as RoundedBits does. It holds for normal v whose product
// with 8193 stays finite, so for every sum, product, quotient and root of Real6 values.
inline double RoundedBySplit(double v) {
  const double scaled = v * 8193.0;
  return scaled - (scaled - v);
}
inline std::uint64_t ExponentField(std::uint64_t bits) {
  return (bits >> 52) & 0x7FF;
}
}  // namespace real6_detail

// Rounding is on every arithmetic step of the evaluator, so it is inline: the common case
// is a few integer operations; zero, underflow and overflow go to Saturated.
inline double Real6::Round(double v) {
  using namespace real6_detail;
  const std::uint64_t bits = RoundedBits(std::bit_cast<std::uint64_t>(v));
  const std::uint64_t exponent = ExponentField(bits);
  if (exponent < kMinExponent || exponent > kMaxExponent) return Saturated(v);
  return std::bit_cast<double>(bits);
}

inline std::optional<Real6> Real6::Checked(double v) {
  using namespace real6_detail;
  const std::uint64_t bits = RoundedBits(std::bit_cast<std::uint64_t>(v));
  const std::uint64_t exponent = ExponentField(bits);
  if (exponent > kMaxExponent) return std::nullopt;  // also infinities and NaN
  if (exponent < kMinExponent) return Real6();
  return FromExact(std::bit_cast<double>(bits));
}

inline bool Real6::Fits(double v) {
  using namespace real6_detail;
  const std::uint64_t raw = std::bit_cast<std::uint64_t>(v);
  return ExponentField(raw) != 0x7FF && ExponentField(RoundedBits(raw)) <= kMaxExponent;
}

}  // namespace vdx::formula
