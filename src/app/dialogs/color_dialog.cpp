/*
 * Lets the user pick a screen colour with one bar and set its red, green and blue with three more.
 * The shared state is RgbTable: the component bars are filled from it, and each change is written
 * back to it and then sent to the graphics device. Changes take effect while the dialog is open,
 * so closing it has nothing left to commit. Controls are addressed by command number, with a fixed
 * distance between a component bar and its value line.
 */
#include "app/dialogs/color_dialog.h"

#include <cmath>

#include "app/dialogs/dialog_parts.h"
#include "app/page_controls.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "toolkit/controls.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;
using namespace dialog_parts;

namespace {
namespace colour {
constexpr std::uint16_t kBar = 4;
constexpr std::uint16_t kRed = 5;
constexpr std::uint16_t kBlue = 7;
constexpr std::uint16_t kPanel = 8;
// With the bars at 5 to 7 the value lines get 9 to 11, which keeps them clear of the panel at 8.
constexpr std::uint16_t kValueOffset = 4;  // the value line of a component bar
constexpr std::uint16_t kDefaults = 10005;
constexpr int kMaxComponent = 63;
constexpr int kBarPauseMs = 100;
constexpr int kComponentPauseMs = 50;
}  // namespace colour

// Returns a reference, so the same helper reads and writes an entry. Whatever is neither red nor
// blue counts as green, so callers must pass only 5 to 7.
std::uint16_t& Component(tk::RgbEntry& entry, std::uint16_t command) {
  if (command == colour::kRed) return entry.red;
  return command == colour::kBlue ? entry.blue : entry.green;
}

// Sends the table's entry to the device; a change to RgbTable alone does not reach the screen.
void ShowOnDevice(int c) {
  const tk::RgbEntry& rgb = tk::RgbTable()[static_cast<std::size_t>(c)];
  platform::Device().SetPaletteRGB(c, rgb.red, rgb.green, rgb.blue);
}
}  // namespace

ColorDialog::ColorDialog() : ProgramDialog(150, 120, 490, 360, 33, 33, "RGB-Palette") {
  // A virtual call inside a constructor runs this class's version, even when the object being
  // built is of a derived class.
  BuildContents();
}

void ColorDialog::BuildContents() {
  CommandNo = dialog_number::kColour;
  ClearDrawNow();
  Insert(TextLabel(20, 15, "Farbe:"));
  Insert(Bar(20, 270, 30, colour::kBar, MaxColour()));
  Insert(std::make_unique<tk::Panel>(53, 30, 267, 60, colour::kPanel, 1, 0));
  constexpr const char* kNames[] = {"Rot", "Grün", "Blau"};
  for (std::uint16_t k = 0; k < 3; ++k) {
    const int y = 70 + 40 * k;
    // For k = 1 the bar gets command 6 at y = 110, and its value line command 10.
    const auto command = static_cast<std::uint16_t>(colour::kRed + k);
    Insert(Bar(20, 270, y, command, colour::kMaxComponent));
    Insert(TextLabel(55, y + 11, kNames[k]));
    auto value =
        InputLine(95, y + 8, 135, static_cast<std::uint16_t>(command + colour::kValueOffset), 4);
    value->ToggleEnabled();
    MakeShownOnly(*value);
    Insert(std::move(value));
    // Runs after both controls are inserted, because ShowComponent finds them by command number.
    ShowComponent(command, Component(tk::RgbTable()[0], command));
  }
  Insert(PushButton(20, 185, 300, 200, 'O', tk::command::kOk, "{O}K"));
  Insert(PushButton(20, 204, 300, 218, 'D', colour::kDefaults, "{D}efault Werte"));
}

void ColorDialog::CommandHook() {
  DrawingHook drawing;
  const std::uint16_t command = tk::Event().Command;
  if (command == colour::kBar) ShowColour();
  if (command >= colour::kRed && command <= colour::kBlue) ChangeComponent(command);
  if (command == tk::command::kOk) Close();
  if (command == colour::kDefaults) RestoreDefaults();
}

// Rounds instead of truncating, so a bar value of 41.9999 reads as 42. A record without a number
// counts as 0.
int ColorDialog::BarValue(std::uint16_t command) const {
  tk::DataRecord record;
  const_cast<ColorDialog&>(*this).GetDataOf(command, record);
  const auto* value = std::get_if<double>(&record);
  return static_cast<int>(std::lround(value ? *value : 0.0));
}

// The bar takes a double and the line takes text; BarValue later reads back only a double.
void ColorDialog::ShowComponent(std::uint16_t command, int value) {
  SetDataOf(command, static_cast<double>(value));
  SetDataOf(static_cast<std::uint16_t>(command + colour::kValueOffset), std::to_string(value));
}

void ColorDialog::ShowColour() {
  const int c = BarValue(colour::kBar);
  SetDataOf(colour::kPanel, static_cast<std::uint8_t>(c));
  for (std::uint16_t command = colour::kRed; command <= colour::kBlue; ++command)
    ShowComponent(command, Component(tk::RgbTable()[static_cast<std::size_t>(c)], command));
  // The wait is part of handling the command, so it also limits how quickly repeated bar steps
  // follow one another.
  platform::WaitMs(colour::kBarPauseMs);
}

void ColorDialog::ChangeComponent(std::uint16_t command) {
  const int c = BarValue(colour::kBar);
  const int v = BarValue(command);
  // The table is written before ShowOnDevice, which reads the new value from there.
  Component(tk::RgbTable()[static_cast<std::size_t>(c)], command) = static_cast<std::uint16_t>(v);
  SetDataOf(static_cast<std::uint16_t>(command + colour::kValueOffset), std::to_string(v));
  ShowOnDevice(c);
  platform::WaitMs(colour::kComponentPauseMs);
}

// Covers every colour from 0 to MaxColour inclusive, not just the one selected. The bars are not
// refreshed because the dialog closes right after.
void ColorDialog::RestoreDefaults() {
  for (int c = 0; c <= MaxColour(); ++c) {
    tk::RgbTable()[static_cast<std::size_t>(c)] = tk::StartupPalette()[static_cast<std::size_t>(c)];
    ShowOnDevice(c);
  }
  Close();
}

}  // namespace vdx::app
