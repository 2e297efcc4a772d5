#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "formula/real6.h"
#include "formula/text.h"

namespace vdx::formula {
namespace {

using Bytes = Real6::Bytes;

TEST(Real6, ConstantsHaveTheirStoredBytes) {
  EXPECT_EQ(ConstE().ToBytes(), (Bytes{0x82, 0x14, 0x3A, 0x54, 0xF8, 0x2D}));
  EXPECT_EQ(ConstPi().ToBytes(), (Bytes{0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}));
  EXPECT_EQ(ConstHalfPi().ToBytes(), (Bytes{0x81, 0x21, 0xA2, 0xDA, 0x0F, 0x49}));
  EXPECT_EQ(Real6(2147483647.0).ToBytes(), (Bytes{0x9F, 0x00, 0xFE, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(Real6(2.7182818).ToBytes(), ConstE().ToBytes());
  EXPECT_NEAR(ConstPi().Value(), 3.14159265358830, 1e-13);
}

TEST(Real6, ByteFormRoundTripsAndZeroExponentReadsAsZero) {
  for (double v : {1.0, -1.0, 0.1, -123456.789, 1e38, -3e-39, 1.5e-20}) {
    const Real6 r(v);
    EXPECT_EQ(Real6::FromBytes(r.ToBytes()), r) << v;
    EXPECT_NEAR(r.Value(), v, std::fabs(v) * 1e-11) << v;
  }
  EXPECT_EQ(Real6::FromBytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Value(), 0.0);
  EXPECT_EQ(Real6(-1.0).ToBytes()[5] & 0x80, 0x80);
  EXPECT_EQ(Real6().ToBytes(), (Bytes{}));
}

TEST(Real6, PrecisionIsThirtyNineFractionBits) {
  const double one_ulp = std::ldexp(1.0, -39);
  EXPECT_EQ(Real6(1.0 + one_ulp).Value(), 1.0 + one_ulp);
  EXPECT_EQ(Real6(1.0 + one_ulp / 4).Value(), 1.0);
  EXPECT_EQ(Real6(1e-40).Value(), 0.0);  // below the smallest magnitude
  EXPECT_FALSE(Real6::Fits(1e39));
  EXPECT_TRUE(Real6::Fits(1.7e38));
  EXPECT_EQ(Real6(1e300), Real6::Max());  // saturates instead of overflowing
}

// Rounding half to even by comparing the dropped bits with a half.
std::uint64_t RoundedByComparison(std::uint64_t bits) {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << 13) - 1;
  const std::uint64_t low = bits & kMask;
  bits &= ~kMask;
  if (low > 0x1000 || (low == 0x1000 && (bits >> 13 & 1))) bits += kMask + 1;
  return bits;
}

TEST(Real6, RoundingOnTheBitPatternIsHalfToEven) {
  // Every pattern of the dropped bits and the lowest kept one, under high bits that carry
  // into the exponent, the sign and beyond.
  for (const std::uint64_t high :
       {std::uint64_t{0}, std::uint64_t{0x3FF0000000000000}, std::uint64_t{0x3FFFFFFFFFFFC000},
        std::uint64_t{0x7FFFFFFFFFFFC000}, std::uint64_t{0xFFFFFFFFFFFFC000}}) {
    for (std::uint64_t low = 0; low < 1 << 14; ++low) {
      const std::uint64_t bits = high | low;
      ASSERT_EQ(real6_detail::RoundedBits(bits), RoundedByComparison(bits)) << bits;
    }
  }
  std::mt19937_64 random(14);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint64_t bits = random();
    ASSERT_EQ(real6_detail::RoundedBits(bits), RoundedByComparison(bits)) << bits;
  }
}

// The first pattern the split rounds differently from RoundedBits, or 0.
std::uint64_t SplitMismatch(std::uint64_t bits) {
  const double v = std::bit_cast<double>(bits);
  return std::bit_cast<std::uint64_t>(real6_detail::RoundedBySplit(v)) ==
                 real6_detail::RoundedBits(bits)
             ? 0
             : bits;
}

TEST(Real6, RoundingByTheSplitMatchesTheBitPattern) {
  // Every pattern of the dropped bits, the lowest two kept ones and a carry through the
  // whole fraction, at each exponent from below the least product of two values to beyond
  // the greatest quotient, with either sign; then random bits across that range.
  std::mt19937_64 random(39);
  std::uint64_t mismatch = 0;
  for (std::uint64_t exponent = 1023 - 300; exponent <= 1023 + 300; ++exponent) {
    for (const std::uint64_t fraction :
         {std::uint64_t{0}, std::uint64_t{0xFFFFFFFFF8000}, random() & 0xFFFFFFFFF8000}) {
      for (std::uint64_t low = 0; low < 1 << 15 && mismatch == 0; ++low) {
        const std::uint64_t bits = exponent << 52 | fraction | low;
        mismatch = SplitMismatch(bits) | SplitMismatch(bits | std::uint64_t{1} << 63);
      }
    }
  }
  for (int i = 0; i < 1000000 && mismatch == 0; ++i)
    mismatch = SplitMismatch((random() & 0x800FFFFFFFFFFFFF) | (723 + random() % 601) << 52);
  EXPECT_EQ(mismatch, 0u);
}

// Starts of every sign and size, on and beside powers of two and zero; steps from far
// below a start's last place to far above it, ties of its rounding among them: every
// point the sum of the one before and the step, as a walk adds them one by one.
TEST(Real6, FilledStepsAreTheSumsOneByOne) {
  std::mt19937_64 random(40);
  const auto any = [&](int lowest, int highest) {
    const double v = std::ldexp(1.0 + static_cast<double>(random() >> 11) * 0x1p-53,
                                lowest + static_cast<int>(random() % (highest - lowest + 1)));
    return Real6(random() % 2 ? -v : v);
  };
  std::vector<Real6> filled(300);
  std::uint64_t mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    Real6 start = any(-30, 40);
    if (i % 4 == 1)
      start = Real6(std::ldexp(random() % 2 ? 1.0 : -1.0, static_cast<int>(random() % 20) - 10)) -
              any(-60, -20);
    if (i % 4 == 2)
      start = Real6(-10.0) + Real6(0.01) * Real6(static_cast<double>(random() % 2000));
    Real6 h = Magnitude(any(-20, 10));
    if (i % 8 == 3) h = Real6(0.01);
    // A tie: the step ends half a last place of the start beyond a whole one.
    if (i % 8 == 5)
      h = Real6(
          std::ldexp(static_cast<double>(random() % 4096 * 2 + 1), std::ilogb(start.Value()) - 40));
    const std::size_t n = 1 + random() % filled.size();
    FillSteps(start, h, {filled.data(), n});
    Real6 x = start;
    for (std::size_t k = 0; k < n; ++k, x = x + h)
      mismatches += filled[k].ToBytes() == x.ToBytes() ? 0 : 1;
    ASSERT_EQ(mismatches, 0u) << start.Value() << " + " << h.Value() << " x " << n;
  }
  // Walks whose steps end a few last places either side of 2 (rising from 1.9...) and of
  // -1 (falling in magnitude from -1.0...), where the last place changes.
  const double unit = 0x1p-39;  // of [1, 2)
  for (const double fraction : {1229.0 / 4096, 2867.0 / 4096, 0.5, 0.0}) {
    const double q = 0x1p27 + 5;
    const Real6 h = (q + fraction) * unit;
    const double advance = q + (fraction > 0.5 ? 1 : 0);
    for (int off = -3; off <= 3; ++off) {
      const Real6 rising = (0x1p40 - 1 - q - 4 * advance + off) * unit;
      const Real6 falling = -(0x1p39 + q + 1 + 4 * advance + off) * unit;
      for (const Real6 start : {rising, falling}) {
        FillSteps(start, h, {filled.data(), 12});
        Real6 x = start;
        for (std::size_t k = 0; k < 12; ++k, x = x + h)
          ASSERT_EQ(filled[k].ToBytes(), x.ToBytes()) << start.Value() << " step " << k;
      }
    }
  }
}

struct NumCase {
  double value;
  const char* text;
};

class NumToTextCase : public ::testing::TestWithParam<NumCase> {};

TEST_P(NumToTextCase, Formats) {
  EXPECT_EQ(NumToText(GetParam().value).str(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumToTextCase,
    ::testing::Values(NumCase{0, "0"}, NumCase{100, "100"}, NumCase{-0.5, "-0.5"},
                      NumCase{1.0 / 3, "0.333333"}, NumCase{2.0 / 3, "0.666666"},
                      NumCase{0.00000001, "0"}, NumCase{-0.00000001, "0"}, NumCase{-0.0000001, "0"},
                      NumCase{1234567.891, "1234567.891"}, NumCase{1e15, "1000000000000000"},
                      NumCase{123456.123456789, "123456.12346"}, NumCase{0.1234567891, "0.123456"},
                      NumCase{0.693147180559945, "0.693147"}, NumCase{2.302585093, "2.302585"},
                      NumCase{-2147483647, "-2147483647"},
                      NumCase{123456789012345.0, "123456789010000"}, NumCase{0.3, "0.3"},
                      // Exact ties of the eleventh significant digit go away from zero.
                      NumCase{12345678.0625, "12345678.063"},
                      NumCase{-12345678.0625, "-12345678.063"},
                      NumCase{123456789025.0, "123456789030"}, NumCase{0.5, "0.5"}));

// The digits of a decimal expansion up to kept, rounded half up: the next digit alone
// decides. A carry out of the first digit puts a "1" before them.
std::string RoundedHalfUp(std::string digits, std::size_t kept) {
  const bool up = digits[kept] >= '5';
  digits.resize(kept);
  for (std::size_t i = kept; up && i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return up ? "1" + digits : digits;
}

// FixedDigits from the exact decimal expansion (glibc's printf writes it in full), ties
// away from zero as pupils round, and the digits beyond the eleventh significant "0".
std::string FixedDigitsByExpansion(double magnitude, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.200e", magnitude);
  int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  const std::string expansion = std::string(1, buf[0]) + std::string(buf + 2, 200);
  std::string digits = RoundedHalfUp(expansion, 11);
  if (digits.size() > 11) {
    digits.pop_back();
    ++exponent;
  }
  if (exponent + 1 + decimals < 11) {
    std::snprintf(buf, sizeof buf, "%.200f", magnitude);
    std::string fixed = buf;
    const std::size_t point = fixed.find('.');
    fixed.erase(point, 1);
    fixed = RoundedHalfUp(fixed, point + static_cast<std::size_t>(decimals));
    if (decimals > 0) fixed.insert(fixed.size() - static_cast<std::size_t>(decimals), 1, '.');
    return fixed;
  }
  const std::size_t int_len = exponent < 0 ? 1 : static_cast<std::size_t>(exponent) + 1;
  if (exponent < 0) digits.insert(0, static_cast<std::size_t>(-exponent), '0');
  digits.resize(int_len + static_cast<std::size_t>(decimals), '0');
  if (decimals > 0) digits.insert(int_len, 1, '.');
  return digits;
}

TEST(TextHelpers, FixedDigitsAreThoseOfTheExpansionTiesAwayFromZero) {
  std::mt19937_64 random(2);
  std::vector<double> values = {0.0,
                                0.5,
                                1.5,
                                2.5,
                                0.125,
                                0.0078125,
                                9.9999999999,
                                99999.999999996,
                                123456789012.5,
                                123456789025.0,
                                12345678.0625,
                                1e15,
                                Real6::Max().Value()};
  for (int i = 0; i < 20000; ++i) {
    // Any Real6 from the least to the greatest exponent.
    const double any = std::ldexp(1.0 + static_cast<double>(random() >> 11) * 0x1p-53,
                                  static_cast<int>(random() % 255) - 128);
    // Exact ties of the fixed digits: odd multiples of 2^-(k + 1) ...
    const double tie = std::ldexp(static_cast<double>(random() % 100000000 | 1),
                                  -static_cast<int>(random() % 30) - 1);
    // ... and of the eleventh significant digit: whole numbers ending in 5.
    const double whole = static_cast<double>(random() % 1000000000000 / 10 * 10 + 5);
    // Just off a decimal tie, as typed numbers are.
    const double typed = static_cast<double>(random() % 10000000) * 1e-6 + 5e-7;
    // Where the digits carry into a new place, and on either side of halves of powers of 10.
    const double power = std::pow(10.0, static_cast<double>(random() % 24) - 12.0);
    const double near_power = power * (1.0 - 1e-11 * static_cast<double>(random() % 10));
    const double near_half = power * (5.0 + 1e-9 * (static_cast<double>(random() % 10) - 5.0));
    for (const double v : {any, tie, whole, typed, near_power, near_half})
      values.push_back(Real6(v).Value());
  }
  for (const double v : values)
    for (const int decimals : {0, 2, 4, 6, 11})
      ASSERT_EQ(FixedDigits(v, decimals), FixedDigitsByExpansion(v, decimals))
          << v << " " << decimals;
}

TEST(TextHelpers, BlanksCaseAndIntegers) {
  EXPECT_EQ(RemoveBlanks("  SIN ( X )  ").str(), "SIN(X)");
  EXPECT_EQ(RemoveBlanks(std::string("A\xFF"
                                     "B"))
                .str(),
            "AB");
  EXPECT_EQ(UpperCase("sin(x)+\x84").str(), "SIN(X)+\x84");  // ä stays
  EXPECT_EQ(IntToText(-42).str(), "-42");
  EXPECT_EQ(IntToText(0).str(), "0");
}

TEST(TextHelpers, TextsAreCutAt255) {
  Text255 t(std::string(300, 'A'));
  EXPECT_EQ(t.size(), 255u);
  t = std::string(250, 'A');
  t += "BCDEFGHIJ";
  EXPECT_EQ(t.size(), 255u);
  EXPECT_EQ(t.str().substr(250), "BCDEF");
  EXPECT_EQ(Text10("ABCDEFGHIJK(").str(), "ABCDEFGHIJ");
}

TEST(TextHelpers, ReadsNumbersOfTheFormulaLanguage) {
  Real6 v;
  for (const char* ok : {"2.5", ".5", "5.", "1E2", "-2", "+3", "007"})
    EXPECT_TRUE(ReadNumber(ok, v)) << ok;
  for (const char* bad : {"", ".", "1E", "1E-2", "2X", "E2", "1.2.3", "1E999", "--2"})
    EXPECT_FALSE(ReadNumber(bad, v)) << bad;
  ASSERT_TRUE(ReadNumber("1E2", v));
  EXPECT_EQ(v.Value(), 100.0);
}

}  // namespace
}  // namespace vdx::formula
