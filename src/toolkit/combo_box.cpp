/*
 * Joins a one-row editor with a side button and a list that is shown only while the user chooses.
 * DropDown widens the viewport, runs ChooseFromList as a polling loop of its own, and redraws the
 * row once the old viewport is back. The list reports a choice through the shared PendingCommand,
 * and the marked entry's text then goes into the editor. The list's coordinates are kept in step
 * with the editor's by MoveBy and ToggleFixed.
 */
#include "combo_box.h"

#include <string>

#include "input.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "toolkit_state.h"
#include "window.h"

namespace vdx::toolkit {

namespace {

constexpr char kDropArrow = 31;

using platform::Device;

}  // namespace

ComboBox::ComboBox(int x1, int y1, int x2, std::uint16_t hotKey, std::uint16_t commandNo,
                   int lineWidth, std::unique_ptr<StringNode> list)
    : Editor(x1, y1, std::min(x2, x1 + 800), y1 + 14, hotKey, commandNo, 1, lineWidth, 0, 0) {
  // The width may have been cut to 800 pixels, so the button and the list go by the editor's own
  // X2, not by the argument x2.
  const int right = X2;
  // Keeps the text clear of the drop button, which takes the last 14 pixels of the line.
  InX2 -= 17;
  Cols -= 2;
  SideButton =
      std::make_unique<Button>(right - 14, y1, right, y1 + 14, 0, 0, std::string(1, kDropArrow));
  DropList = std::make_unique<ListBox>(x1, y1 + 16, right, y1 + 166, command::kComboChosen, false,
                                       false, bars::kVertical, 0, std::move(list));
}

ComboBox::ComboBox(ObjectStream& stream) : Editor(stream) {
  // The list follows the editor's data, as in Store. After a failed read DropList stays null,
  // which is why moving and dropping down test it.
  if (stream.Ok()) DropList = std::make_unique<ListBox>(stream);
}

void ComboBox::Store(ObjectStream& stream) const {
  Editor::Store(stream);
  DropList->Store(stream);
}

void ComboBox::MoveBy(int dx, int dy) {
  Editor::MoveBy(dx, dy);
  if (DropList) DropList->MoveBy(dx, dy);
}

void ComboBox::ToggleFixed() {
  Editor::ToggleFixed();
  if (DropList) DropList->ToggleFixed();
}

void ComboBox::DropDown() {
  if (!DropList) return;
  // Cleared before the loop, so that a kComboChosen left over does not end it at once, and again
  // at the end, so that the choice does not travel on as a command.
  Event().PendingCommand = 0;
  {
    ViewportKept kept;
    ExtendViewportToScreenEdges();
    ChooseFromList();
  }
  DrawRows(0, kToEnd);
  Event().PendingCommand = 0;
}

void ComboBox::ChooseFromList() {
  auto& event = Event();
  auto& device = Device();
  const auto& windowing = Windowing();
  const platform::ClipView vp = device.CurrentClipView();
  const int r = std::min(X2, windowing.MaxX);
  const int b = std::min(DropList->Y2, windowing.MaxY);
  std::vector<std::uint8_t> behind;
  // The right edge is moved to the next multiple of 8 beyond r: 205 gives 208, and 208 gives 216.
  if (SaveScreenRect(X1, Y2, r - r % 8 + 8, b, behind)) {
    PointerHidden hidden;
    FillArea(X1 + 1, Y2 + 1, r, b, SchemeColor(scheme::kCheckboxOff));
  }
  // Old marks go first, because the entry found marked after the loop is taken as the choice.
  DropList->UnmarkAll();
  {
    PointerHidden hidden;
    DropList->Draw();
  }
  FollowLivePointer();
  while (!platform::QuitRequested() && !KeyIsWaiting() &&
         event.PendingCommand != command::kComboChosen) {
    PollMouse();
    if (event.MouseButtons & 2) break;
    const platform::WheelTurn turn = platform::TakeWheel();
    // Pointer and wheel positions are made relative to the viewport's corner before they are
    // compared with view coordinates.
    const int wheelX = turn.x - vp.x1, wheelY = turn.y - vp.y1;
    if (turn.notches != 0 && DropList->X1 <= wheelX && wheelX <= DropList->X2 &&
        DropList->Y1 <= wheelY && wheelY <= DropList->Y2)
      DropList->TurnWheel(turn.notches);
    event.MouseX -= vp.x1;
    event.MouseY -= vp.y1;
    if (!(event.MouseButtons & 1)) continue;
    event.KeyCode = 0;
    // The drop button toggles: a new press on it closes the list.
    if (SideButton && SideButton->IsHit() && TakeNewPress()) break;
    if (DropList->IsHit()) DropList->Press();
  }
  if (event.PendingCommand == command::kComboChosen) {
    ResetNodeCounter();
    if (const StringNode* chosen = DropList->NextMarked()) SetText(chosen->Text);
    ResetNodeCounter();
  }
  // Saved pixels are put back as they were; without them the current window redraws its body to
  // cover the list.
  if (!behind.empty()) {
    PointerHidden hidden;
    device.RestoreRect(X1, Y2, behind, 0);
  } else if (auto* window = dynamic_cast<Window*>(windowing.CurrentWindow)) {
    window->DrawBody();
  }
}

}  // namespace vdx::toolkit
