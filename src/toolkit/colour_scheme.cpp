/*
 * Builds the default colour table by registering a name and a colour for each of the toolkit's own
 * entries.
 */
#include "colour_scheme.h"

namespace vdx::toolkit {

namespace {

struct DefaultEntry {
  std::string_view name;
  std::uint8_t color;
};

// The position in this list is the scheme::Entry value, so its order must follow the enum.
constexpr std::array<DefaultEntry, scheme::kFirstFreeEntry> kDefaults{{
    {"Hintergrund", 7},     {"Hotcolor", 4},        {"Disabled", 8},       {"Text", 0},
    {"Pushbuttons", 7},     {"Checkbox off", 7},    {"Checkbox on", 0},    {"Scroller Bkg", 7},
    {"Scroller Akt", 7},    {"Radiobutton off", 7}, {"Radiobutton on", 0}, {"Win-Titelzeile", 4},
    {"Win-Titelfarbe", 14}, {"Win-Hintergrund", 7}, {"Messagebox Bkg", 7}, {"Editor Bkg", 7},
    {"Editorschrift", 0},   {"Ordner Bkg", 7},      {"Liste Bkg", 15},     {"List Keyboard", 2},
    {"List Schrift", 0},
}};

}  // namespace

ColorSchemeTable::ColorSchemeTable() {
  for (std::size_t i = 0; i < kDefaults.size(); ++i) {
    Register(static_cast<std::uint8_t>(i), kDefaults[i].name, kDefaults[i].color);
  }
}

void ColorSchemeTable::Register(std::uint8_t entry, std::string_view name, std::uint8_t color) {
  // Registering an entry again replaces both name and colour; names are cut to 15 characters.
  names_[entry] = std::string(name.substr(0, kMaxNameLength));
  colors_[entry] = color;
}

}  // namespace vdx::toolkit
