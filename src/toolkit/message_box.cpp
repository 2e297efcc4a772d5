#include "message_box.h"

#include "application.h"
#include "draw_helpers.h"
#include "input.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

using platform::Device;

constexpr std::uint16_t kAltO = 24;
constexpr std::uint16_t kAltC = 46;

}  // namespace

// Unknown bits of buttons are dropped because Press loops while Buttons is not 0: a stray bit
// would create no button, yet keep the box waiting.
MessageBox::MessageBox(int x1, int y1, int x2, int y2, std::unique_ptr<View> body,
                       std::uint8_t buttons)
    : View(x1, y1, x2, y2, 0, command::kFrame),
      Buttons(buttons & (box_buttons::kOk | box_buttons::kCancel)),
      Body(std::move(body)) {
  MakeButtons();
  if (Body) Body->Fixed = true;
  Fixed = true;
}

MessageBox::MessageBox(ObjectStream& stream) : View(stream) {
  Buttons = stream.GetU8() & (box_buttons::kOk | box_buttons::kCancel);
  if (Buttons & box_buttons::kOk) OkButton = std::make_unique<Button>(stream);
  if (Buttons & box_buttons::kCancel) CancelButton = std::make_unique<Button>(stream);
  if (stream.GetLink() && stream.Ok()) Body = std::make_unique<Label>(stream);
}

// With X1 100, X2 300 and Y2 200 the middle is 200: OK spans 105 to 198 and Cancel 202 to 295,
// both from row 180 to 195. A single button takes the whole 105 to 295.
void MessageBox::MakeButtons() {
  const int middle = (X1 + X2) / 2;
  const bool both = Buttons == (box_buttons::kOk | box_buttons::kCancel);
  if (Buttons & box_buttons::kOk) {
    OkButton = std::make_unique<Button>(X1 + 5, Y2 - 20, both ? middle - 2 : X2 - 5, Y2 - 5, kAltO,
                                        command::kOk, "{O}K");
  }
  if (Buttons & box_buttons::kCancel) {
    CancelButton = std::make_unique<Button>(both ? middle + 2 : X1 + 5, Y2 - 20, X2 - 5, Y2 - 5,
                                            kAltC, command::kCancel, "{C}ancel");
  }
  ForButtons([](Button& b) { b.Fixed = true; });
}

void MessageBox::Draw() {
  ScreenViewport screen;
  auto& device = Device();
  {
    PointerHidden hidden;
    // The pixels are taken before the first box is drawn, otherwise Erase would bring back the box
    // itself.
    SaveScreenRect(X1, Y1, X2 + 8, Y2, Behind);
    CurrentBox3D(X1, Y1, X2, Y2, false, 2, SchemeColor(scheme::kMessageBoxBkg));
    CurrentBox3D(X1 + 2, Y1 + 2, X2 - 2, Y1 + 20, false, 0, SchemeColor(scheme::kWinTitleBar));
    device.SetFont(0, 0, 1);
    device.SetTextAlign(1, 2);
    device.SetDrawColor(SchemeColor(scheme::kWinTitleText));
    device.DrawText((X1 + X2) / 2, Y1 + 6, "MESSAGE");
    device.SetTextAlign(0, 2);
  }
  PointerHidden hidden;
  ForButtons([](Button& b) { b.Draw(); });
  if (Body) Body->Draw();
}

void MessageBox::Erase() {
  ScreenViewport screen;
  PointerHidden hidden;
  if (Behind.empty() || !Device().RestoreRect(X1, Y1, Behind, 0)) View::Erase();
}

void MessageBox::Press() {
  auto& event = Event();
  auto& windowing = Windowing();
  ScreenViewport screen;
  event.PendingCommand = 0;
  const int originX = windowing.OriginX;
  const int originY = windowing.OriginY;
  windowing.OriginX = windowing.OriginY = 0;
  // The box takes its own input, as long as it runs.
  FollowLivePointer();
  const WheelScope noWheel(nullptr);
  do {
    PollForInput();
    if ((event.MouseButtons & 1) || KeyIsWaiting()) {
      if (KeyIsWaiting()) ReadKey();
      ForButtons([](Button& b) {
        if (Event().PendingCommand == 0 && b.IsHit()) b.Press();
      });
      // Reading the key dropped the ones behind it.
      ConsumeKey();
    }
  } while (event.PendingCommand == 0 && Buttons != 0 &&
           (KeyIsWaiting() || !platform::QuitRequested()));
  windowing.OriginX = originX;
  windowing.OriginY = originY;
  if (Buttons == 0) return;
  platform::WaitMs(50);
  ForButtons([](Button& b) { b.Release(); });
  Erase();
  // The caller still reads the box's result after the windows were redrawn.
  if (Behind.empty()) RedrawAllKeepingCommands();
  Behind.clear();
}

void MessageBox::Store(ObjectStream& stream) const {
  View::Store(stream);
  // This byte tells the reader which buttons follow, so they need no flags of their own; the
  // optional body does.
  stream.PutU8(Buttons);
  if (OkButton) OkButton->Store(stream);
  if (CancelButton) CancelButton->Store(stream);
  stream.PutLink(Body != nullptr);
  if (Body) Body->Store(stream);
}

}  // namespace vdx::toolkit
