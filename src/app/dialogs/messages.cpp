/*
 * Builds and shows the message boxes, turning UTF-8 text into the code page 437 text that is
 * drawn. There are two ways to use it: the Make functions return a box that the caller draws and
 * presses, while ShowMessage does the whole run and tidies up the event state. Both replace the OK
 * button with one that also answers to Enter.
 */
#include "app/dialogs/messages.h"

#include <algorithm>

#include "output/printer_settings.h"
#include "platform/codepage.h"
#include "platform/graphics_device.h"
#include "platform/keys.h"
#include "toolkit/controls.h"
#include "toolkit/input.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {
constexpr std::size_t kMessageColumns = 46;

// Lines of text in the default font. Invariant: at most three lines, none wider than the box
// (a longer one is cut at its front, so a file name keeps its end).
class MessageLines : public tk::View {
 public:
  // The area is fixed at 368 by 36 pixels, from 46 columns of 8 and three lines of 12, however
  // little text there is.
  MessageLines(int x, int y, std::vector<std::string> lines)
      : tk::View(x, y, x + 8 * static_cast<int>(kMessageColumns), y + 12 * 3, 0, 0),
        lines_(std::move(lines)) {}
  void Draw() override {
    tk::PointerHidden hidden;
    auto& device = platform::Device();
    device.SetFont(0, 0, 1);
    device.SetTextAlign(0, 2);
    device.SetDrawColor(0);
    for (std::size_t n = 0; n < lines_.size(); ++n)
      device.DrawText(X1, Y1 + 12 * static_cast<int>(n), lines_[n]);
  }
  // The text never claims a click or key, so input is left to the buttons.
  bool IsHit() override { return false; }

 private:
  std::vector<std::string> lines_;
};

std::vector<std::string> SplitLines(std::string_view cp437) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The comparison includes the end of the text, so an empty text gives one empty line and a
  // closing line break gives an empty last line. Lines after the third are dropped.
  while (start <= cp437.size() && lines.size() < 3) {
    // Without a further line break find returns npos, which min turns into the end of the text.
    const std::size_t end = std::min(cp437.find('\n', start), cp437.size());
    std::string line(cp437.substr(start, end - start));
    // A line of 50 characters keeps its last 43 behind the three dots, which makes 46 again.
    // Counting bytes works because the code page uses one byte per character.
    if (line.size() > kMessageColumns)
      line = "..." + line.substr(line.size() - kMessageColumns + 3);
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}
}  // namespace

namespace {

// An OK button that Enter presses as well; in all else the box's own button.
class EnterOkButton : public tk::Button {
 public:
  explicit EnterOkButton(const tk::Button& ok)
      : tk::Button(ok.X1, ok.Y1, ok.X2, ok.Y2, ok.HotKey, ok.CommandNo, ok.Text) {
    Fixed = true;
  }
  bool IsHit() override {
    const auto& event = tk::Event();
    // A disabled button ignores Enter too. Extended keys are excluded, as their codes may coincide
    // with that of Enter.
    if (event.KeyCode == platform::key::kEnter && !event.KeyExtended) return Enabled;
    return tk::Button::IsHit();
  }
};

}  // namespace

std::unique_ptr<tk::MessageBox> MakeTextBox(int textX, int textY, std::string_view utf8Text,
                                            std::uint8_t buttons) {
  constexpr std::uint8_t kBoxTextColour = 5;
  constexpr std::uint8_t kSansSerifFont = 3;
  auto label = std::make_unique<tk::Label>(textX, textY, kBoxTextColour, kSansSerifFont, 2, 0, 0,
                                           platform::Utf8ToCp437(utf8Text));
  // The box has a fixed place, so textX and textY must lie within 170, 200 to 510, 280.
  auto box = std::make_unique<tk::MessageBox>(170, 200, 510, 280, std::move(label), buttons);
  TakeEnterForOk(*box);
  return box;
}

std::unique_ptr<tk::MessageBox> MakeInputErrorBox() {
  return MakeTextBox(175, 225, "ACHTUNG! Fehler bei der Eingabe!", tk::box_buttons::kOk);
}

void TakeEnterForOk(tk::MessageBox& box) {
  // The new button is built completely from the old one before the assignment destroys it. A box
  // without an OK button stays unchanged.
  if (box.OkButton) box.OkButton = std::make_unique<EnterOkButton>(*box.OkButton);
}

void ShowMessage(std::string_view utf8Text) {
  auto body = std::make_unique<MessageLines>(130, 228, SplitLines(platform::Utf8ToCp437(utf8Text)));
  tk::MessageBox box(120, 200, 520, 300, std::move(body), tk::box_buttons::kOk);
  TakeEnterForOk(box);
  // Kept and put back, so that showing a message does not alter the caller's drawing state.
  const bool drawNow = tk::Event().DrawNow;
  box.Draw();
  box.Press();
  tk::Event().DrawNow = drawNow;
  // Both commands are dropped, so the key or click that closed the box triggers nothing in the
  // window below.
  tk::Event().Command = 0;
  tk::Event().PendingCommand = 0;
}

void ShowPrinterUnavailable() {
  ShowMessage("Drucker nicht bereit\n" + output::PrinterPort());
}

}  // namespace vdx::app
