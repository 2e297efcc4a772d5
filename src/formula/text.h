#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "formula/real6.h"

namespace vdx::formula {

// A byte string in code page 437 of at most N characters.
// Invariant: size() <= N; every operation that would make it longer cuts it at N.
template <std::size_t N>
class BoundedText {
 public:
  static constexpr std::size_t kMax = N;

  BoundedText() = default;
  BoundedText(std::string_view s) : s_(s.substr(0, s.size() < N ? s.size() : N)) {}  // NOLINT
  BoundedText(const char* s) : BoundedText(std::string_view(s)) {}                   // NOLINT
  BoundedText(const std::string& s) : BoundedText(std::string_view(s)) {}            // NOLINT
  // Takes a built text's storage: the report makes thousands of lines.
  BoundedText(std::string&& s) : s_(std::move(s)) {  // NOLINT
    if (s_.size() > N) s_.resize(N);
  }

  const std::string& str() const { return s_; }
  std::string_view view() const { return s_; }
  std::size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  char operator[](std::size_t i) const { return s_[i]; }

  BoundedText& operator+=(std::string_view tail) {
    s_.append(tail.substr(0, N - s_.size() < tail.size() ? N - s_.size() : tail.size()));
    return *this;
  }
  friend BoundedText operator+(BoundedText a, std::string_view b) { return a += b; }
  friend bool operator==(const BoundedText& a, const BoundedText& b) { return a.s_ == b.s_; }
  friend bool operator==(const BoundedText& a, std::string_view b) { return a.s_ == b; }
  friend bool operator==(const BoundedText& a, const std::string& b) { return a.s_ == b; }
  friend bool operator==(const BoundedText& a, const char* b) { return a.s_ == b; }

 private:
  std::string s_;
};

using Text255 = BoundedText<255>;
using Text10 = BoundedText<10>;

// |v| in fixed-point notation with the given decimals: the digits of v rounded to them,
// but to no more than the 11 significant digits a Real6 holds; later positions are "0".
std::string FixedDigits(double magnitude, int decimals);
// The same digits appended to out, without a text of their own where they are few.
void AppendFixedDigits(std::string& out, double magnitude, int decimals);

// The decimal text of a number as formulas, labels and results show and re-read it.
Text255 NumToText(Real6 x);
Text255 RemoveBlanks(std::string_view t);
Text255 UpperCase(std::string_view t);
// The same without the cut, for working texts that may grow beyond 255 characters.
std::string WithoutBlanks(std::string_view t);
std::string InUpperCase(std::string_view t);
Text255 IntToText(std::int32_t n);

// How the exponent of a decimal number may be written. In a formula it is "E" with unsigned
// digits, as the text is upper case and a sign after "E" is an operator; a plain number
// field also takes "e" and a signed exponent ("1e-3").
struct DecimalForm {
  bool lowerCaseE = false;
  bool signedExponent = false;
};
inline constexpr DecimalForm kFormulaNumber{};
inline constexpr DecimalForm kPlainNumber{true, true};

// The whole text is one decimal number: optional sign, digits with an optional point (either
// side may be empty, not both), optional exponent of the form given.
bool IsDecimal(std::string_view t, DecimalForm form);

// Reads a whole text as a number of a formula (kFormulaNumber). False if it is not one.
bool ReadNumber(std::string_view t, Real6& out);

}  // namespace vdx::formula
