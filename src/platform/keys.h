#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vdx::platform {

// The PC BIOS codes the toolkit expects. Plain keys are code page 437 bytes; extended keys
// arrive as byte 0 followed by the scan code below.
namespace key {
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10: 59..68
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // ..93
inline constexpr std::uint8_t kCtrlF1 = 94;   // ..103
inline constexpr std::uint8_t kAltF1 = 104;   // ..113
inline constexpr std::uint8_t kAlt1 = 120;    // Alt+1..Alt+9: 120..128, Alt+0: 129
}  // namespace key

struct KeyBytes {
  std::uint8_t first = 0;
  std::uint8_t second = 0;  // the scan code when first is 0
  bool operator==(const KeyBytes&) const = default;
};

// Scan code of a letter's key ('A'..'Z', either case), 0 for anything else.
std::uint8_t LetterScanCode(char letter);
// Alt with a letter or digit; nullopt for anything else.
std::optional<KeyBytes> AltKey(char c);
// Key names as scripts write them: Enter, Tab, Shift+Tab, Esc, Backspace, Up, Down, Left,
// Right, Home, End, PgUp, PgDn, Ins, Del, F1..F10, Shift+F1.., Ctrl+F1.., Alt+F1..,
// Alt+A..Alt+Z, Alt+0..Alt+9, Ctrl+A..Ctrl+Z. Case does not matter.
std::optional<KeyBytes> KeyByName(std::string_view name);

}  // namespace vdx::platform
