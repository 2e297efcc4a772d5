#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "toolkit/message_box.h"

// The program's message boxes: its texts in the boxes' fonts, an OK button that takes Enter.
namespace vdx::app {

// A message box of the text in the boxes' large font and the buttons; its OK button takes
// Enter.
std::unique_ptr<toolkit::MessageBox> MakeTextBox(int textX, int textY, std::string_view utf8Text,
                                                 std::uint8_t buttons);
// "ACHTUNG! Fehler bei der Eingabe!" with its OK button.
std::unique_ptr<toolkit::MessageBox> MakeInputErrorBox();

// The box's OK button also takes Enter, the key a user presses first.
void TakeEnterForOk(toolkit::MessageBox& box);
// A message box of one OK button with the text, run until it is pressed (or Enter).
void ShowMessage(std::string_view utf8Text);
// The box for a printer port that cannot be opened or lost what it was sent, naming it.
void ShowPrinterUnavailable();

}  // namespace vdx::app
