#pragma once

#include <cstdint>

#include "toolkit/window.h"

// What the program's dialogs share: their numbers, the base that closes them cleanly and the
// modal run. None lets a command reach the application.
namespace vdx::app {

namespace dialog_number {
inline constexpr std::uint16_t kFile = 10102;
inline constexpr std::uint16_t kPalette = 10103;
inline constexpr std::uint16_t kSearch = 10104;
inline constexpr std::uint16_t kColour = 10105;
inline constexpr std::uint16_t kPrinter = 10106;
}  // namespace dialog_number

// A rectangle of a dialog's control, relative to the dialog.
struct ControlPlace {
  int x1, y1, x2, y2;
};

// The base of the program's dialogs: a dialog closed by one of its own buttons releases
// that button while the dialog's own viewport is current, so it is drawn where it stands
// (the window's Close releases in screen coordinates, which would draw it elsewhere).
// Invariant: no view of a closed dialog is left pressed.
class ProgramDialog : public toolkit::Window {
 public:
  using toolkit::Window::Window;
  void Close() override;
};

// The dialog drawn over the screen (kept under it) and run until it closes.
void RunModal(toolkit::Window& dialog);

}  // namespace vdx::app
