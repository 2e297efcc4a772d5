/*
 * Translates key names and single characters into KeyBytes pairs by table lookup and arithmetic on
 * code ranges, keeping no state between calls. KeyByName lowers the name, tries the fixed table
 * first, then splits off a modifier prefix and hands the rest to FunctionKeyIndex, AltKey or the
 * control-letter rule. AltKey in turn relies on LetterScanCode. A name that no step accepts gives
 * nullopt.
 */
#include "platform/keys.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vdx::platform {

namespace {

// Indexed by letter - 'A', so the order is alphabetical although the codes follow the keyboard's
// rows: A is 30, B is 48, Z is 44.
constexpr std::uint8_t kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

struct NamedKey {
  const char* name;
  KeyBytes bytes;
};

// Names must be in lower case, because KeyByName compares them with the lowered input.
constexpr NamedKey kNamedKeys[] = {
    {"enter", {key::kEnter, 0}},
    {"tab", {key::kTab, 0}},
    {"esc", {key::kEsc, 0}},
    {"backspace", {key::kBackspace, 0}},
    {"shift+tab", {0, key::kShiftTab}},
    {"up", {0, key::kUp}},
    {"down", {0, key::kDown}},
    {"left", {0, key::kLeft}},
    {"right", {0, key::kRight}},
    {"home", {0, key::kHome}},
    {"end", {0, key::kEnd}},
    {"pgup", {0, key::kPgUp}},
    {"pgdn", {0, key::kPgDn}},
    {"ins", {0, key::kIns}},
    {"del", {0, key::kDel}},
    {"space", {' ', 0}},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// "f1".."f10" → 0..9.
std::optional<int> FunctionKeyIndex(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'f') return std::nullopt;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 10) return std::nullopt;
  return n - 1;
}

}  // namespace

std::uint8_t LetterScanCode(char letter) {
  const int c = std::toupper(static_cast<unsigned char>(letter));
  return c >= 'A' && c <= 'Z' ? kLetterScanCodes[c - 'A'] : 0;
}

std::optional<KeyBytes> AltKey(char c) {
  // A non-letter has scan code 0, which counts as false here and falls through to the digits.
  if (const std::uint8_t scan = LetterScanCode(c)) return KeyBytes{0, scan};
  if (c >= '1' && c <= '9') return KeyBytes{0, static_cast<std::uint8_t>(key::kAlt1 + (c - '1'))};
  // 0 needs its own case: it follows 9 in the code order, while '0' - '1' would give -1.
  if (c == '0') return KeyBytes{0, static_cast<std::uint8_t>(key::kAlt1 + 9)};
  return std::nullopt;
}

std::optional<KeyBytes> KeyByName(std::string_view name) {
  const std::string lower = Lower(name);
  for (const auto& named : kNamedKeys) {
    if (lower == named.name) return named.bytes;
  }
  struct Modifier {
    const char* prefix;
    std::uint8_t functionBase;
  };
  // The empty prefix matches every name, so plain F1 to F10 go through the same loop as the
  // modified ones.
  constexpr Modifier kModifiers[] = {
      {"", key::kF1}, {"shift+", key::kShiftF1}, {"ctrl+", key::kCtrlF1}, {"alt+", key::kAltF1}};
  for (const auto& m : kModifiers) {
    const std::string_view prefix = m.prefix;
    if (lower.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(lower).substr(prefix.size());
    if (auto f = FunctionKeyIndex(rest)) {
      // "Ctrl+F3" has index 2 and gives 94 + 2 = 96.
      return KeyBytes{0, static_cast<std::uint8_t>(m.functionBase + *f)};
    }
    if (rest.size() != 1) continue;
    if (prefix == "alt+") return AltKey(rest[0]);
    if (prefix == "ctrl+" && rest[0] >= 'a' && rest[0] <= 'z') {
      // Letters map to control codes 1 to 26, so "Ctrl+C" gives 3.
      return KeyBytes{static_cast<std::uint8_t>(rest[0] - 'a' + 1), 0};
    }
  }
  return std::nullopt;
}

}  // namespace vdx::platform
