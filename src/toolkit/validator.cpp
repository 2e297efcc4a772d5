/*
 * Decides, character by character, whether typed input is acceptable, and saves and restores those
 * rules. A character must first be in the allowed set; a numeric range or a template then narrows
 * the choice. SetRange and SetTemplate each reset the other's rule and the allowed set, so a
 * SetAllowed meant to last has to come after them.
 */
#include "validator.h"

#include <algorithm>

#include "formula/text.h"

namespace vdx::toolkit {

Validator::Validator() : Allowed(Codes(32, 255)) {}

// Bounds are cut to 0..255, so Codes(-5, 300) gives the full set; first above last gives an empty
// one.
Validator::CharSet Validator::Codes(int first, int last) {
  CharSet set;
  for (int c = std::max(first, 0); c <= std::min(last, 255); ++c)
    set.set(static_cast<std::size_t>(c));
  return set;
}

Validator::Validator(ObjectStream& stream) {
  const std::string flags = stream.GetFixedText(255);
  // Flag i stands for code i + 1, matching Store, which starts at code 1. Code 0 is not stored and
  // loads as not allowed.
  for (std::size_t i = 0; i < flags.size(); ++i) Allowed.set(i + 1, flags[i] == '1');
  Low = stream.GetReal6();
  High = stream.GetReal6();
  Template = formula::UpperCase(stream.GetFixedText(255)).str();
}

void Validator::Store(ObjectStream& stream) const {
  std::string flags;
  for (std::size_t c = 1; c < 256; ++c) flags += Allowed.test(c) ? '1' : '0';
  stream.PutFixedText(flags, 255);
  stream.PutReal6(Low);
  stream.PutReal6(High);
  stream.PutFixedText(Template, 255);
}

void Validator::SetTemplate(std::string_view text) {
  Template = formula::UpperCase(text).str();
  Low = High = 0;
  Allowed = Codes(32, 255);
}

void Validator::SetRange(double low, double high) {
  Low = low;
  High = high;
  Template.clear();
  Allowed = Codes('0', '9');
  Allowed.set('.');
}

void Validator::SetAllowed(const CharSet& set) {
  Allowed = set;
}

bool Validator::IsValid(std::span<const std::uint8_t> text, std::int32_t pos,
                        std::uint8_t ch) const {
  if (!Allowed.test(ch)) return false;
  // Both bounds at 0 mean that no range is set.
  if (Low != 0 || High != 0) {
    const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
    // The cells count as text up to the first zero byte. With "3.5" there, a second period is
    // refused wherever the cursor stands.
    if (ch == '.' && std::find(text.begin(), end, std::uint8_t{'.'}) != end) return false;
    const auto before = static_cast<std::size_t>(std::clamp<std::int32_t>(
        pos, 0, static_cast<std::int32_t>(std::min<std::size_t>(text.size(), 255))));
    const std::string typed(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(before));
    // Nothing typed yet reads as no number: the first character may always be typed.
    if (!typed.empty()) {
      formula::Real6 value;
      if (!formula::ReadNumber(typed, value)) return false;
      if (value.Value() < Low || value.Value() > High) return false;
    }
  }
  // For the template "0S-", position 0 takes a digit, position 1 a letter of either case and
  // position 2 only the hyphen. From position 3 on, the template no longer restricts anything.
  if (!Template.empty() && pos >= 0 && static_cast<std::size_t>(pos) < Template.size()) {
    const char wanted = Template[static_cast<std::size_t>(pos)];
    if (wanted == '0') return ch >= '0' && ch <= '9';
    if (wanted == 'S') return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    return static_cast<std::uint8_t>(wanted) == ch;
  }
  return true;
}

}  // namespace vdx::toolkit
