#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "platform/graphics_device.h"
#include "toolkit/editor.h"
#include "toolkit/scroll.h"
#include "toolkit/toolkit_state.h"

// What the program's dialogs are made of besides the pages' controls, and what their hooks
// share.
namespace vdx::app::dialog_parts {

// The name line of the file dialog and the keyword line of the search dialog.
inline constexpr std::uint16_t kNameLine = 10101;
inline constexpr std::uint8_t kAllFlags = 255;
inline constexpr int kLongLine = 255;

// A bar of the dialogs: its two 30 x 30 buttons at (x1, y) and (x2, y).
inline std::unique_ptr<toolkit::SpinControl> Bar(int x1, int x2, int y, std::uint16_t command,
                                                 double max) {
  return std::make_unique<toolkit::SpinControl>(x1, y, x2, y, 30, 30, command, 0.0, max, 1.0, 17,
                                                16);
}

inline void MakeShownOnly(toolkit::Editor& line) {
  line.SetKind(toolkit::kStatic);
  if (line.Editable) line.ToggleEditable();
}

inline std::string TextOf(toolkit::Group& group, std::uint16_t command) {
  toolkit::DataRecord record;
  group.GetDataOf(command, record);
  const auto* text = std::get_if<std::string>(&record);
  return text ? *text : std::string();
}

inline int MaxColour() {
  return platform::Device().MaxColor();
}

inline void ClearDrawNow() {
  toolkit::Event().DrawNow = false;
}

// DrawNow for the hook's own redraws, cleared when it returns.
struct DrawingHook {
  DrawingHook() { toolkit::Event().DrawNow = true; }
  ~DrawingHook() { toolkit::Event().DrawNow = false; }
  DrawingHook(const DrawingHook&) = delete;
  DrawingHook& operator=(const DrawingHook&) = delete;
};

}  // namespace vdx::app::dialog_parts
