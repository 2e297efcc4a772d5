#include "formula/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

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

}  // namespace

// Below half of 10^(kSignificant - 1 - decimals) the decimals end before the significant
// digits do, however these round, so the fixed form alone gives the text.
bool FixedFormSuffices(double magnitude, int decimals) {
  static constexpr double kHalfPowers[] = {5e9, 5e8, 5e7, 5e6, 5e5,  5e4,
                                           5e3, 5e2, 5e1, 5e0, 5e-1, 5e-2};
  static_assert(std::size(kHalfPowers) == kSignificant + 1);
  return decimals >= 0 && decimals < static_cast<int>(std::size(kHalfPowers)) &&
         magnitude < kHalfPowers[decimals];
}

std::string FixedDigits(double magnitude, int decimals) {
  // to_chars rounds as printf does (the exact binary value, ties to even), without its
  // cost: the report prints thousands of numbers.
  char buf[64];
  if (FixedFormSuffices(magnitude, decimals)) {
    const char* end =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals).ptr;
    return std::string(static_cast<const char*>(buf), end);
  }
  const char* end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                  kSignificant - 1)
                        .ptr;
  const char* const e = std::find(static_cast<const char*>(buf), end, 'e');
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  if (exponent + 1 + decimals < kSignificant) {  // the decimals end before the digits do
    end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals).ptr;
    return std::string(static_cast<const char*>(buf), end);
  }
  std::string digits;
  for (const char* p = buf; p != e; ++p)
    if (IsDigit(*p)) digits += *p;
  // Below 1 the digits follow "0." and the zeros of the exponent; else the point goes in.
  const std::size_t int_len = exponent < 0 ? 1 : static_cast<std::size_t>(exponent) + 1;
  if (exponent < 0) digits.insert(0, static_cast<std::size_t>(-exponent), '0');
  digits.resize(int_len + static_cast<std::size_t>(decimals), '0');
  if (decimals > 0) digits.insert(int_len, 1, '.');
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

Text255 RemoveBlanks(std::string_view t) {
  std::string out;
  for (char c : t)
    if (c != ' ' && static_cast<unsigned char>(c) != 255) out += c;
  return out;
}

Text255 UpperCase(std::string_view t) {
  std::string out(t);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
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
