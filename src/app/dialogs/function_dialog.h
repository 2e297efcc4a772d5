#pragma once

#include <memory>
#include <string_view>

#include "toolkit/window.h"

namespace vdx::app {

class MainApplication;

// The commands of the curve dialog "Welche Funktion zeichnen ?".
namespace which {
inline constexpr std::uint16_t kChoice = 1;  // the radio group; its items 2 to 7
inline constexpr std::uint16_t kFirstItem = 2;
inline constexpr std::uint16_t kOk = 10;
inline constexpr std::uint16_t kCancel = 11;
inline constexpr std::uint16_t kPointX = 12;
inline constexpr std::uint16_t kPointY = 13;
// WhichFunction after the dialog was cancelled.
inline constexpr int kCancelled = 1000;
}  // namespace which

// A modal dialog with a title bar and no close box: it ends only through its own buttons.
// Invariant: after every command it handled, MathError is clear (its error was shown).
class FunctionDialog : public toolkit::Window {
 public:
  FunctionDialog(int x1, int y1, int x2, int y2, std::string_view title);
  void CommandHook() override;

 private:
  void ChooseCurve();
  void Cancel();
  void ReadPoint(std::uint16_t command);
};

// "Welche Funktion zeichnen ?" with its controls.
std::unique_ptr<FunctionDialog> MakeWhichFunctionDialog();

// Draws the dialog over what is on the screen and runs it until it closes.
void RunDialog(MainApplication& app, FunctionDialog& dialog);

}  // namespace vdx::app
