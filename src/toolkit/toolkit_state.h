#pragma once

#include "colour_scheme.h"
#include "draw_helpers.h"
#include "event.h"
#include "icons.h"

namespace vdx::toolkit {

// The toolkit's global state, one instance of each.
struct ToolkitState {
  ColorSchemeTable color_scheme;
  RgbPalette rgb_table;
  RgbPalette startup_palette;
  IconList icons;
  DrawState draw;
  EventRecord event;
  WindowingState windowing;
};

ToolkitState& State();
// Back to the state of a fresh start (scheme defaults plus nothing registered, empty
// tables and icon list).
void ResetToolkitState();

inline ColorSchemeTable& ColorScheme() {
  return State().color_scheme;
}
inline RgbPalette& RgbTable() {
  return State().rgb_table;
}
inline RgbPalette& StartupPalette() {
  return State().startup_palette;
}
inline EventRecord& Event() {
  return State().event;
}
inline WindowingState& Windowing() {
  return State().windowing;
}
inline IconList& Icons() {
  return State().icons;
}

// Names an element of the scheme and gives it its default colour (the plot view's entries).
inline void RegisterSchemeEntry(std::uint8_t entry, std::string_view name, std::uint8_t color) {
  ColorScheme().Register(entry, name, color);
}

}  // namespace vdx::toolkit
