/*
 * Turns a browser key event into a two-byte key code: a character in the first byte, or 0 there
 * and an extended code in the second. TranslateWebKey tries function keys, then named keys, then
 * Alt, Ctrl and typed characters, and the first group that claims the key decides. Named keys are
 * settled before Ctrl and Alt are looked at, so Ctrl+ArrowLeft gives the same code as ArrowLeft.
 */
#include "platform/web/web_keys.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "platform/codepage.h"

namespace vdx::platform {

namespace {

std::optional<KeyBytes> FunctionKey(const WebKey& e) {
  if (e.key.size() < 2 || e.key.size() > 3 || e.key.front() != 'F') return std::nullopt;
  int number = 0;
  const auto [end, ec] = std::from_chars(e.key.data() + 1, e.key.data() + e.key.size(), number);
  if (ec != std::errc() || end != e.key.data() + e.key.size() || number < 1 || number > 10) {
    return std::nullopt;
  }
  // Ctrl outranks Alt and Alt outranks Shift, so Ctrl+Alt+F3 counts as Ctrl+F3. The ten codes of a
  // group must be consecutive: F3 is the base plus 2.
  std::uint8_t base = key::kF1;
  if (e.alt && !e.ctrl) {
    base = key::kAltF1;
  } else if (e.ctrl) {
    base = key::kCtrlF1;
  } else if (e.shift) {
    base = key::kShiftF1;
  }
  return KeyBytes{0, static_cast<std::uint8_t>(base + number - 1)};
}

std::optional<KeyBytes> NamedKey(const WebKey& e) {
  struct Entry {
    std::string_view name;
    KeyBytes bytes;
  };
  static constexpr std::array<Entry, 13> kKeys = {{
      {"ArrowUp", {0, key::kUp}},
      {"ArrowDown", {0, key::kDown}},
      {"ArrowLeft", {0, key::kLeft}},
      {"ArrowRight", {0, key::kRight}},
      {"Home", {0, key::kHome}},
      {"End", {0, key::kEnd}},
      {"PageUp", {0, key::kPgUp}},
      {"PageDown", {0, key::kPgDn}},
      {"Insert", {0, key::kIns}},
      {"Delete", {0, key::kDel}},
      {"Enter", {key::kEnter, 0}},
      {"Escape", {key::kEsc, 0}},
      {"Backspace", {key::kBackspace, 0}},
  }};
  if (e.key == "Tab") return e.shift ? KeyBytes{0, key::kShiftTab} : KeyBytes{key::kTab, 0};
  for (const Entry& entry : kKeys) {
    if (e.key == entry.name) return entry.bytes;
  }
  return std::nullopt;
}

// The letter or digit of the key as the layout shows it; from the key's place when Alt
// made the layout show something else (a Mac's Option characters).
char AltLetter(const WebKey& e) {
  if (e.key.size() == 1 && std::isalnum(static_cast<unsigned char>(e.key[0]))) return e.key[0];
  if (e.code.size() == 4 && e.code.starts_with("Key")) return e.code[3];
  if (e.code.size() == 6 && e.code.starts_with("Digit")) return e.code[5];
  return 0;
}

}  // namespace

std::optional<KeyBytes> TranslateWebKey(const WebKey& e) {
  if (auto f = FunctionKey(e)) return f;
  if (auto named = NamedKey(e)) return named;
  // Both modifier branches below skip AltGr, so the character it types reaches the conversion at
  // the end.
  const bool altGr = e.ctrl && e.alt;
  if (e.alt && !altGr) {
    const char letter = AltLetter(e);
    return letter != 0 ? AltKey(letter) : std::nullopt;
  }
  if (e.ctrl && !altGr) {
    if (e.key.size() == 1 && std::isalpha(static_cast<unsigned char>(e.key[0]))) {
      // Lower case first, so Shift or Caps Lock changes nothing: "c" and "C" with Ctrl both give
      // 3.
      const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(e.key[0])));
      return KeyBytes{static_cast<std::uint8_t>(lower - 'a' + 1), 0};
    }
    return std::nullopt;
  }
  // A printable character: one code point, which the key's name then is.
  const std::string typed = Utf8ToCp437(e.key);
  // Longer names such as "Shift" fail the length test. The cast keeps codes from 128 up from
  // counting as negative where char is signed.
  if (typed.size() != 1 || static_cast<unsigned char>(typed[0]) < 32) return std::nullopt;
  return KeyBytes{static_cast<std::uint8_t>(typed[0]), 0};
}

}  // namespace vdx::platform
