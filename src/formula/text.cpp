#include "formula/text.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vdx::formula {
namespace {

constexpr int kDecimals = 11;
constexpr int kSignificant = 11;
constexpr std::size_t kShownDecimals = 6;

// Fixed-point text of |v| with 11 decimals, rounded to at most 11 significant digits.
std::string FixedDigits(double magnitude) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", kSignificant - 1, magnitude);
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  if (exponent < -1) {
    std::snprintf(buf, sizeof buf, "%.*f", kDecimals, magnitude);
    return buf;
  }
  std::string digits;
  for (const char* p = buf; *p != 'e'; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) digits += *p;
  std::string integer;
  std::string fraction;
  if (exponent < 0) {
    integer = "0";
    fraction = digits;
  } else {
    const std::size_t int_len = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() < int_len) digits.append(int_len - digits.size(), '0');
    integer = digits.substr(0, int_len);
    fraction = digits.substr(int_len);
  }
  fraction.resize(kDecimals, '0');
  return integer + "." + fraction;
}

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

// Unicode code points of code page 437 bytes 128 to 255.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at t[i]; returns its length, 0 if it is not valid.
std::size_t DecodeUtf8(std::string_view t, std::size_t i, char32_t& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char lead = byte(i);
  std::size_t len = 0;
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    len = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4;
    c = lead & 0x07;
  } else {
    return 0;
  }
  if (i + len > t.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

Text255 NumToText(Real6 x) {
  const double v = x.Value();
  if (v == 0.0) return "0";
  std::string t = FixedDigits(std::fabs(v));
  TrimTrailingZeros(t);
  TrimTrailingPoint(t);
  const std::size_t point = t.find('.');
  if (point != std::string::npos && t.size() - point - 1 > kShownDecimals) {
    t.resize(point + 1 + kShownDecimals);
    TrimTrailingZeros(t);
  }
  TrimTrailingPoint(t);
  // A value that shows no digit but zeros is shown unsigned: "-0" means nothing to a pupil.
  if (v < 0 && t != "0") t.insert(0, "-");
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

bool ReadNumber(std::string_view t, Real6& out) {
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
  if (i < t.size() && t[i] == 'E') {
    const std::size_t exp_start = ++i;
    i = SkipDigits(t, i);
    if (i == exp_start) return false;
  }
  if (i != t.size()) return false;
  const double v = std::strtod(std::string(t).c_str(), nullptr);
  if (!Real6::Fits(v)) return false;
  out = Real6(v);
  return true;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  for (char ch : cp437) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, b < 0x80 ? char32_t{b} : kHighHalf[b - 0x80]);
  }
  return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const std::size_t len = DecodeUtf8(utf8, i, c);
    if (len == 0) {
      out += '?';
      ++i;
      continue;
    }
    i += len;
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < kHighHalf.size(); ++k)
      if (kHighHalf[k] == c) mapped = static_cast<char>(0x80 + k);
    out += mapped;
  }
  return out;
}

bool IsNonAsciiUtf8(std::string_view t) {
  bool non_ascii = false;
  for (std::size_t i = 0; i < t.size();) {
    char32_t c = 0;
    const std::size_t len = DecodeUtf8(t, i, c);
    if (len == 0) return false;
    non_ascii |= len > 1;
    i += len;
  }
  return non_ascii;
}

}  // namespace vdx::formula
