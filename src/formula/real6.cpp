/*
 * Converts between the 6-byte stored form of a number and the double that Real6 computes with, and
 * supplies the substitute for results that leave the range. Sign, exponent and fraction are moved
 * as bit fields, so the conversions themselves do no rounding.
 */
#include "formula/real6.h"

#include <bit>
#include <cmath>

namespace vdx::formula {
namespace {

using namespace real6_detail;

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kMaxBits =
    (kMaxExponent << 52) | (((std::uint64_t{1} << 39) - 1) << kDropped);

}  // namespace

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
