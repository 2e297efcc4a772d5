#include "formula/text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace vdx::formula {
namespace {

constexpr int kDecimals = 11;
constexpr int kSignificant = 11;
constexpr std::size_t kShownDecimals = 6;

void TrimTrailingZeros(std::string& t) {
  while (!t.empty() && t.back() == '0') t.pop_back();
}

void TrimTrailingPoint(std::string& t) {
  if (!t.empty() && t.back() == '.') t.pop_back();
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view t, std::size_t i) {
  while (i < t.size() && IsDigit(t[i])) ++i;
  return i;
}

// Below half of 10^(kSignificant - 1 - decimals) the decimals end before the significant
// digits do, however these round, so the fixed form alone gives the text.
bool FixedFormSuffices(double magnitude, int decimals) {
  static constexpr double kHalfPowers[] = {5e9, 5e8, 5e7, 5e6, 5e5,  5e4,
                                           5e3, 5e2, 5e1, 5e0, 5e-1, 5e-2};
  static_assert(std::size(kHalfPowers) == kSignificant + 1);
  return decimals >= 0 && decimals < static_cast<int>(std::size(kHalfPowers)) &&
         magnitude < kHalfPowers[decimals];
}

constexpr std::uint64_t kPowersOfFive[] = {1,     5,     25,     125,     625,     3125,
                                           15625, 78125, 390625, 1953125, 9765625, 48828125};

// Whether magnitude lies exactly halfway between two multiples of 10^-position, that is
// at an odd multiple of 5^-position 2^-(position + 1). Then its lowest bit is worth
// 2^-(position + 1) and, for a position left of the point, the odd number its bits make is
// a multiple of 5^-position. A number of 53 bits written with 11 significant digits is a
// tie no further left than at 10^8.
bool IsDecimalTie(double magnitude, int position) {
  if (!(magnitude > 0.0) || position <= -9) return false;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased_exponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t significand =
      biased_exponent == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int zeros = std::countr_zero(significand);
  const int lowest_bit = std::max(biased_exponent, 1) - 1075 + zeros;
  if (lowest_bit != -(position + 1)) return false;
  return position >= 0 || (significand >> zeros) % kPowersOfFive[-position] == 0;
}

// to_chars rounds the exact binary value (as printf does, without its cost: the report
// prints thousands of numbers), a tie to even. A tie goes away from zero, as pupils round:
// the next number up rounds so and differs in no digit that is written.
double NextUp(double magnitude) {
  return std::nextafter(magnitude, HUGE_VAL);
}
double TieAwayFromZero(double magnitude, int position) {
  return IsDecimalTie(magnitude, position) ? NextUp(magnitude) : magnitude;
}

std::string Fixed(double magnitude, int decimals) {
  char buf[64];
  const char* end = std::to_chars(buf, buf + sizeof buf, TieAwayFromZero(magnitude, decimals),
                                  std::chars_format::fixed, decimals)
                        .ptr;
  return std::string(static_cast<const char*>(buf), end);
}

// Where the fixed form suffices, magnitude times 10^decimals rounded is a whole number
// below 5 * 10^9 (2^33), found exactly from the bits: to_chars's exact rounding with ties
// away from zero, in a fraction of its time. 10^decimals is 5^decimals 2^decimals; the
// product with 5^decimals (up to 79 bits) is taken in two halves of 64-bit integers,
// which every processor and WebAssembly multiply at full speed.
constexpr std::uint64_t kPowersOfTen[] = {1,         10,         100,         1000,
                                          10000,     100000,     1000000,     10000000,
                                          100000000, 1000000000, 10000000000, 100000000000};

std::uint64_t ScaledAndRounded(double magnitude, int decimals) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased_exponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t significand =
      biased_exponent == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  // At least 9: the magnitude is below 2^33 and decimals at most 11.
  const int shift = 1075 - std::max(biased_exponent, 1) - decimals;
  if (shift >= 96) return 0;  // the product is below 2^79: below half the last place
  const std::uint64_t five = kPowersOfFive[decimals];
  const std::uint64_t lower = (significand & 0xFFFFFFFF) * five;
  const std::uint64_t upper = (significand >> 32) * five + (lower >> 32);  // bits 32 up
  const std::uint64_t low = lower & 0xFFFFFFFF;
  // The result, and a half of its last place rounding up: the bit below it.
  if (shift < 32) {
    const std::uint64_t product = upper << 32 | low;  // below 2^(33 + shift)
    return (product >> shift) + (product >> (shift - 1) & 1);
  }
  const int above = shift - 32;
  const std::uint64_t half = above == 0 ? low >> 31 : upper >> (above - 1) & 1;
  return (upper >> above) + half;
}

void AppendFixedByInteger(std::string& out, double magnitude, int decimals) {
  const std::uint64_t scaled = ScaledAndRounded(magnitude, decimals);
  const auto places = static_cast<std::size_t>(decimals);
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, scaled / kPowersOfTen[decimals]).ptr;
  if (places > 0) {
    *end++ = '.';
    char* const digits = end + places;
    std::uint64_t rest = scaled % kPowersOfTen[decimals];
    for (char* p = digits; p != end;) {
      *--p = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    end = digits;
  }
  out.append(buf, end);
}

// The 11 significant digits of magnitude and its decimal exponent.
struct Significand {
  std::string digits;
  int exponent = 0;
};

Significand Significant(double magnitude) {
  char buf[64];
  const char* end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                  kSignificant - 1)
                        .ptr;
  const char* const e = std::find(static_cast<const char*>(buf), end, 'e');
  Significand s;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, s.exponent);
  for (const char* p = buf; p != e; ++p)
    if (IsDigit(*p)) s.digits += *p;
  return s;
}

// FixedDigits where the fixed form alone does not suffice: the magnitude's 11 significant
// digits decide.
std::string DigitsOfTheSignificand(double magnitude, int decimals) {
  Significand s = Significant(magnitude);
  // The decimals end before the digits do.
  if (s.exponent + 1 + decimals < kSignificant) return Fixed(magnitude, decimals);
  // A tie that was rounded down kept its exponent, which so gives its last digit's place.
  const int last = kSignificant - 1 - s.exponent;
  if (IsDecimalTie(magnitude, last)) s = Significant(NextUp(magnitude));
  std::string digits = std::move(s.digits);
  // Below 1 the digits follow "0." and the zeros of the exponent; else the point goes in.
  const std::size_t int_len = s.exponent < 0 ? 1 : static_cast<std::size_t>(s.exponent) + 1;
  if (s.exponent < 0) digits.insert(0, static_cast<std::size_t>(-s.exponent), '0');
  digits.resize(int_len + static_cast<std::size_t>(decimals), '0');
  if (decimals > 0) digits.insert(int_len, 1, '.');
  return digits;
}

}  // namespace

void AppendFixedDigits(std::string& out, double magnitude, int decimals) {
  if (FixedFormSuffices(magnitude, decimals))
    AppendFixedByInteger(out, magnitude, decimals);
  else
    out += DigitsOfTheSignificand(magnitude, decimals);
}

std::string FixedDigits(double magnitude, int decimals) {
  std::string digits;
  AppendFixedDigits(digits, magnitude, decimals);
  return digits;
}

Text255 NumToText(Real6 x) {
  const double v = x.Value();
  if (v == 0.0) return "0";
  std::string t = FixedDigits(std::fabs(v), kDecimals);
  TrimTrailingZeros(t);
  TrimTrailingPoint(t);
  const std::size_t point = t.find('.');
  if (point != std::string::npos && t.size() - point - 1 > kShownDecimals) {
    t.resize(point + 1 + kShownDecimals);
    TrimTrailingZeros(t);
  }
  TrimTrailingPoint(t);
  // A value that shows no digit but zeros is shown unsigned: "-0" means nothing to a pupil.
  if (v < 0 && t != "0") t.insert(t.begin(), '-');
  return t;
}

std::string WithoutBlanks(std::string_view t) {
  std::string out;
  for (char c : t)
    if (c != ' ' && static_cast<unsigned char>(c) != 255) out += c;
  return out;
}

std::string InUpperCase(std::string_view t) {
  std::string out(t);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

Text255 RemoveBlanks(std::string_view t) {
  return WithoutBlanks(t);
}

Text255 UpperCase(std::string_view t) {
  return InUpperCase(t);
}

Text255 IntToText(std::int32_t n) {
  return std::to_string(n);
}

bool IsDecimal(std::string_view t, DecimalForm form) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const std::size_t int_start = i;
  i = SkipDigits(t, i);
  std::size_t digits = i - int_start;
  if (i < t.size() && t[i] == '.') {
    const std::size_t frac_start = ++i;
    i = SkipDigits(t, i);
    digits += i - frac_start;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || (form.lowerCaseE && t[i] == 'e'))) {
    ++i;
    if (form.signedExponent && i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t exp_start = i;
    i = SkipDigits(t, i);
    if (i == exp_start) return false;
  }
  return i == t.size();
}

bool ReadNumber(std::string_view t, Real6& out) {
  if (!IsDecimal(t, kFormulaNumber)) return false;
  const double v = std::strtod(std::string(t).c_str(), nullptr);
  if (!Real6::Fits(v)) return false;
  out = Real6(v);
  return true;
}

}  // namespace vdx::formula
