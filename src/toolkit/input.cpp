/*
 * Brings pointer, wheel and keyboard into the shared event record, and holds the helpers that save
 * and restore screen state around drawing. PollMouse picks the source of the pointer state, and
 * PollForInput adds the wheel and lets a held press through once. BeginStep freezes what the last
 * poll left in the event, so a poll has to come before it; EndStep or FollowLivePointer lifts the
 * freeze. The scope classes save state when built and put it back when destroyed, so their order
 * of declaration matters.
 */
#include "input.h"

#include <algorithm>
#include <functional>

#include "platform/services.h"
#include "toolkit_state.h"
#include "view.h"

namespace vdx::toolkit {

namespace {
constexpr int kSolidFill = 1;
}

PointerHidden::PointerHidden() {
  platform::MouseHide();
}

PointerHidden::~PointerHidden() {
  platform::MouseShow();
  platform::MouseSelectStatus();
}

void PollMouse() {
  auto& event = Event();
  const auto& w = Windowing();
  // Tested before the handed-back click, which therefore waits until the step is over.
  if (w.InStep) {
    event.MouseX = w.StepX;
    event.MouseY = w.StepY;
    event.MouseButtons = w.StepButtons;
    return;
  }
  if (w.ClickHandedBack) {
    // A press the loop did not use is reported anew.
    Windowing().ClickHandedBack = false;
    // Otherwise PollForInput could take the returned click for the press already reported and
    // blank it.
    Windowing().PressUsed = false;
    event.MouseX = w.HandedX;
    event.MouseY = w.HandedY;
    event.MouseButtons = w.HandedButtons;
    return;
  }
  // Any other mouse call ends status reading; a poll always wants the live state.
  platform::MouseSelectStatus();
  const platform::MouseState m = platform::MousePoll();
  event.MouseX = m.x;
  event.MouseY = m.y;
  event.MouseButtons = m.buttons;
  Windowing().LastPresses = m.presses;
  if (m.buttons == 0) Windowing().PressUsed = false;
}

namespace {

// The borders belong to the view, unlike in MouseInside.
bool Contains(const View& view, int x, int y) {
  return view.X1 <= x && x <= view.X2 && view.Y1 <= y && y <= view.Y2;
}

// The innermost view at (x, y) in the group's client coordinates that takes it; one that
// does not leaves it to the views around it.
bool OfferIn(Group& group, int x, int y, const std::function<bool(View&)>& take) {
  const ViewList& children = group.Children();
  // The child added last is asked first, and the search ends at the first taker, so the list is
  // not touched again after a view has acted.
  for (int i = children.Count() - 1; i >= 0; --i) {
    View* child = children.At(i);
    if (!child->Enabled || !Contains(*child, x, y)) continue;
    auto* inner = dynamic_cast<Group*>(child);
    // x and y go down unchanged: a nested group's children are tested in the same coordinates as
    // the group itself.
    if ((inner && OfferIn(*inner, x, y, take)) || take(*child)) return true;
  }
  return false;
}

}  // namespace

bool OfferToViewAt(int screenX, int screenY, const std::function<bool(View&)>& take) {
  Group* window = Windowing().WheelWindow;
  if (!window || !Contains(*window, screenX, screenY)) return false;
  const Insets insets = window->ClientInsets();
  const int left = window->X1 + insets.left, top = window->Y1 + insets.top;
  // Both are saved before the viewport changes, so whatever the taker does to the viewport or the
  // pending commands is undone on return.
  ViewportKept viewport;
  CommandsKept commands;
  SetViewport(left, top, window->X2 - insets.right, window->Y2 - insets.bottom);
  return OfferIn(*window, screenX - left, screenY - top, take);
}

// Scopes nest: each remembers the window before it. A null window makes OfferToViewAt refuse
// everything while the scope lasts.
WheelScope::WheelScope(Group* window) : saved_(Windowing().WheelWindow) {
  Windowing().WheelWindow = window;
}

WheelScope::~WheelScope() {
  Windowing().WheelWindow = saved_;
}

void PollForInput() {
  PollMouse();
  auto& event = Event();
  auto& w = Windowing();
  if (!w.InStep) {
    // Where the pointer was when the wheel turned: it may have moved since the last poll.
    if (const platform::WheelTurn turn = platform::TakeWheel(); turn.notches != 0)
      OfferToViewAt(turn.x, turn.y, [&](View& view) { return view.TurnWheel(turn.notches); });
  }
  if (w.InStep || event.MouseButtons == 0) return;
  // With press 7 reported, further polls find 7 again and show no buttons; a new press counts as 8
  // and passes, even if no poll saw the release between them.
  if (w.PressUsed && w.UsedPress == w.LastPresses) {
    event.MouseButtons = 0;
  } else {
    w.PressUsed = true;
    w.UsedPress = w.LastPresses;
  }
}

// True once for each press. Unlike PollForInput it leaves MouseButtons alone, so a loop can still
// see that the button is held.
bool TakeNewPress() {
  auto& w = Windowing();
  if (Event().MouseButtons == 0 || (w.PressUsed && w.UsedPress == w.LastPresses)) return false;
  w.PressUsed = true;
  w.UsedPress = w.LastPresses;
  return true;
}

// The next PollForInput outside a step then reports the held press again.
void RepeatWhileHeld() {
  Windowing().PressUsed = false;
}

void BeginStep(bool keyWaiting) {
  auto& w = Windowing();
  w.InStep = true;
  // A key typed while a click's step runs makes a step of its own.
  w.StepKeyRead = !keyWaiting;
  w.StepX = Event().MouseX;
  w.StepY = Event().MouseY;
  w.StepButtons = Event().MouseButtons;
}

void EndStep() {
  // Keys typed while the step ran make the next steps, each its own; reading a key already
  // dropped the auto-repeats waiting behind it.
  Windowing().InStep = false;
  Event().KeyCode = 0;
}

// Ends the snapshot before EndStep does, so key checks go to the live keyboard again as well.
void FollowLivePointer() {
  Windowing().InStep = false;
}

void ReadKey() {
  // From here until the step ends KeyIsWaiting answers false, which keeps a step to one key.
  Windowing().StepKeyRead = true;
  const platform::KeyCode key = platform::ReadKeyCode();
  Event().KeyCode = key.code;
  Event().KeyExtended = key.extended;
}

bool KeyIsWaiting() {
  const auto& w = Windowing();
  if (w.InStep && w.StepKeyRead) return false;
  return platform::KeyWaiting();
}

void DiscardKeys() {
  // Within a step the key was read already and later ones wait for the step's end.
  if (Windowing().InStep) return;
  while (platform::KeyWaiting()) platform::ReadKeyCode();
}

void ConsumeKey() {
  Event().KeyCode = 0;
  Event().KeyExtended = false;
}

// Both parts are needed, as a scan code can equal a character: 72 is the up arrow when extended
// and "H" when not.
bool ExtendedKey(std::uint8_t scan) {
  return Event().KeyExtended && Event().KeyCode == scan;
}

void HandBackClick(int x, int y, int buttons) {
  auto& w = Windowing();
  w.ClickHandedBack = true;
  w.HandedX = x;
  w.HandedY = y;
  w.HandedButtons = buttons;
}

bool SaveScreenRect(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& image) {
  const auto& device = platform::Device();
  const std::size_t size = device.SaveRectSize(x1, y1, x2, y2);
  // Emptied first, so an image left empty marks every kind of failure and no old picture survives
  // one.
  image.clear();
  if (size == 0 || size >= Windowing().FreeMemory) return false;
  image.resize(size);
  PointerHidden hidden;
  if (!device.SaveRect(x1, y1, x2, y2, image)) image.clear();
  return !image.empty();
}

// The borders are outside: x1 10 and x2 20 accept 11 to 19.
bool MouseInside(int x1, int y1, int x2, int y2) {
  const auto& event = Event();
  return x1 < event.MouseX && event.MouseX < x2 && y1 < event.MouseY && event.MouseY < y2;
}

void SetViewport(int x1, int y1, int x2, int y2) {
  const auto& w = Windowing();
  x1 = std::clamp(x1, 0, w.MaxX);
  x2 = std::clamp(x2, 0, w.MaxX);
  y1 = std::clamp(y1, 0, w.MaxY);
  y2 = std::clamp(y2, 0, w.MaxY);
  // A right edge left of the left one collapses onto it: 50 and 30 give 50 to 50.
  platform::Device().SetClipView(x1, y1, std::max(x1, x2), std::max(y1, y2), true);
  RefreshViewport();
}

void SetScreenViewport() {
  SetViewport(0, 0, Windowing().MaxX, Windowing().MaxY);
}

// Windowing keeps a copy of the device's viewport; code that sets the device directly has to
// refresh it.
void RefreshViewport() {
  Windowing().Viewport = platform::Device().CurrentClipView();
}

void ExtendViewportToScreenEdges() {
  const platform::ClipView current = platform::Device().CurrentClipView();
  SetViewport(current.x1, current.y1, Windowing().MaxX, Windowing().MaxY);
}

ViewportKept::ViewportKept() : saved_(platform::Device().CurrentClipView()) {}

ViewportKept::~ViewportKept() {
  // Goes to the device directly because SetViewport would force clipping on, losing the saved
  // flag.
  platform::Device().SetClipView(saved_.x1, saved_.y1, saved_.x2, saved_.y2, saved_.clip);
  RefreshViewport();
}

int SchemeColor(std::uint8_t entry) {
  return ColorScheme()[entry];
}

void FillArea(int x1, int y1, int x2, int y2, int color) {
  auto& device = platform::Device();
  device.SetFill(kSolidFill, color);
  device.FillRect(x1, y1, x2, y2);
}

CommandsKept::CommandsKept()
    : pending_(Event().PendingCommand), command_(Event().Command), source_(Event().CommandSource) {}

CommandsKept::~CommandsKept() {
  Event().PendingCommand = pending_;
  Event().Command = command_;
  Event().CommandSource = source_;
}

void ReleasePressedViews() {
  auto& pressed = Event().PressedViews;
  while (!pressed.empty()) {
    View* view = pressed.back();
    // Taken off before Release runs, and the list is read afresh each round, so a release that
    // changes the list does no harm to the loop.
    pressed.pop_back();
    view->Release();
  }
  Event().KeyExtended = false;
}

}  // namespace vdx::toolkit
