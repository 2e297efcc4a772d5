#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vdx::toolkit {

// The interface elements the toolkit itself colours; the plot view registers its own
// entries from kFirstFreeEntry on.
namespace scheme {
enum Entry : std::uint8_t {
  kBackground = 0,
  kHotColor = 1,
  kDisabled = 2,
  kText = 3,
  kPushbuttons = 4,
  kCheckboxOff = 5,
  kCheckboxOn = 6,
  kScrollerBkg = 7,
  kScrollerActive = 8,
  kRadioOff = 9,
  kRadioOn = 10,
  kWinTitleBar = 11,
  kWinTitleText = 12,
  kWinBackground = 13,
  kMessageBoxBkg = 14,
  kEditorBkg = 15,
  kEditorText = 16,
  kNotebookBkg = 17,
  kListBkg = 18,
  kListKeyboard = 19,
  kListText = 20,
  kFirstFreeEntry = 21,
};
}  // namespace scheme

// Colour numbers of the interface elements, with the names the palette editor lists.
// Invariants: exactly 256 entries; every name holds at most kMaxNameLength characters;
// unnamed entries have an empty name. Colours are kept as given (a palette file's bytes
// are carried unchanged).
class ColorSchemeTable {
 public:
  static constexpr std::size_t kSize = 256;
  static constexpr std::size_t kMaxNameLength = 15;
  using Colors = std::array<std::uint8_t, kSize>;

  // The toolkit's defaults for entries 0 to 20, the rest unnamed and 0.
  ColorSchemeTable();

  std::uint8_t operator[](std::uint8_t entry) const { return colors_[entry]; }
  std::uint8_t& operator[](std::uint8_t entry) { return colors_[entry]; }

  const Colors& AllColors() const { return colors_; }
  void SetAllColors(const Colors& colors) { colors_ = colors; }

  std::string_view Name(std::uint8_t entry) const { return names_[entry]; }

  // Names an entry and gives it its default colour; a longer name is cut.
  void Register(std::uint8_t entry, std::string_view name, std::uint8_t color);

  bool operator==(const ColorSchemeTable&) const = default;

 private:
  Colors colors_{};
  std::array<std::string, kSize> names_;
};

// One video palette entry; components 0..63 for the colours in use.
struct RgbEntry {
  static constexpr std::uint16_t kUnused = 252;
  std::uint16_t red = kUnused;
  std::uint16_t green = kUnused;
  std::uint16_t blue = kUnused;
  bool operator==(const RgbEntry&) const = default;
};

// Entries 0 to MaxColor are the screen's palette; the others are carried along unchanged.
using RgbPalette = std::array<RgbEntry, 256>;

}  // namespace vdx::toolkit
