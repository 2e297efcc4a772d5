#include "scroll.h"

#include <algorithm>
#include <cmath>

#include "draw_helpers.h"
#include "input.h"
#include "platform/graphics_device.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

constexpr char kUpArrow = 30;
constexpr char kDownArrow = 31;
constexpr char kLeftArrow = 17;
constexpr char kRightArrow = 16;
constexpr int kControlButtons = 14;

std::unique_ptr<Button> ArrowButton(int x1, int y1, int x2, int y2, std::uint16_t commandNo,
                                    char c) {
  if (c == 0) return nullptr;
  return std::make_unique<Button>(x1, y1, x2, y2, 0, commandNo, std::string(1, c));
}

// Treats 0 as "not given": OrZero(0, 40) is 40 and OrZero(90, 40) is 90. A second button can
// therefore share a coordinate with the first by passing 0.
int OrZero(int v, int fallback) {
  return v == 0 ? fallback : v;
}

}  // namespace

// SpinControl

SpinControl::SpinControl(int x1, int y1, int x2, int y2, int width, int height,
                         std::uint16_t commandNo, double min, double max, double step,
                         char downChar, char upChar)
    : View(x1, y1, OrZero(x2, x1) + width, OrZero(y2, y1) + height, 0, commandNo),
      MinValue(min),
      MaxValue(max),
      StepValue(step == 0 ? 1 : step),
      Value(min) {
  // The view's bounds were computed from the raw parameters, so the fallback is applied again
  // before the second button is placed. DownButton sits at the first corner, UpButton at the
  // second.
  x2 = OrZero(x2, x1);
  y2 = OrZero(y2, y1);
  DownButton = ArrowButton(x1, y1, x1 + width, y1 + height, commandNo, downChar);
  UpButton = ArrowButton(x2, y2, x2 + width, y2 + height, commandNo, upChar);
}

SpinControl::SpinControl(ObjectStream& stream) : View(stream) {
  Value = stream.GetReal6();
  StepValue = stream.GetReal6();
  MaxValue = stream.GetReal6();
  MinValue = stream.GetReal6();
  // Both presence flags come before either button, as in Store; reading a button between them
  // would shift the rest of the stream.
  const bool up = stream.GetLink();
  const bool down = stream.GetLink();
  if (up) UpButton = std::make_unique<Button>(stream);
  if (down) DownButton = std::make_unique<Button>(stream);
  // A stored step of zero or less would stall or reverse the arrows, so it becomes 1.
  if (StepValue <= 0) StepValue = 1;
}

// A record that holds anything but a double is ignored and Value stays.
void SpinControl::SetData(const DataRecord& record) {
  if (const auto* value = std::get_if<double>(&record)) SetValue(*value);
}

void SpinControl::GetData(DataRecord& record) const {
  record = Value;
}

void SpinControl::ForEachPart(const std::function<void(View&)>& visit) {
  ForButtons(visit);
}

// Sets the state instead of flipping it, so control and buttons agree afterwards even if they
// differed before.
void SpinControl::SetAllEnabled(bool enabled) {
  Enabled = enabled;
  ForButtons([enabled](Button& b) { b.Enabled = enabled; });
}

void SpinControl::Draw() {
  PointerHidden hidden;
  ForButtons([](Button& b) { b.Draw(); });
}

bool SpinControl::IsHit() {
  return (UpButton && UpButton->IsHit()) || (DownButton && DownButton->IsHit());
}

// Steps Value while the arrow is shown pressed. The repeat wait and View::Press run only when an
// arrow was hit; ScrollBar::Press relies on this to tell arrow presses from track presses.
void SpinControl::Press() {
  if (DownButton && DownButton->IsHit()) {
    DownButton->Press();
    Decrease();
    DownButton->Release();
  } else if (UpButton && UpButton->IsHit()) {
    UpButton->Press();
    Increase();
    UpButton->Release();
  } else {
    return;
  }
  RepeatWhileHeld();
  View::Press();
}

void SpinControl::Store(ObjectStream& stream) const {
  View::Store(stream);
  stream.PutReal6(Value);
  stream.PutReal6(StepValue);
  stream.PutReal6(MaxValue);
  stream.PutReal6(MinValue);
  stream.PutLink(UpButton != nullptr);
  stream.PutLink(DownButton != nullptr);
  if (UpButton) UpButton->Store(stream);
  if (DownButton) DownButton->Store(stream);
}

// The last step is shortened to land on the limit: with range 0..10 and step 3, Value goes 0, 3,
// 6, 9, 10. Decrease then goes 10, 7, 4, 1, 0.
void SpinControl::Increase() {
  Value = Value >= MaxValue - StepValue ? MaxValue : Value + StepValue;
}

void SpinControl::Decrease() {
  Value = Value <= MinValue + StepValue ? MinValue : Value - StepValue;
}

void SpinControl::SetStep(double step) {
  StepValue = step <= 0 ? 1 : step;
}

// Moves only the limits; Value is not clamped or redrawn until SetValue is called.
void SpinControl::SetRange(double min, double max) {
  MinValue = min;
  MaxValue = max;
}

// The lower limit is applied last, so it wins if the limits are reversed.
void SpinControl::SetValue(double value) {
  if (value > MaxValue) value = MaxValue;
  if (value < MinValue) value = MinValue;
  Value = value;
  DrawIfNow();
}

// ScrollBar

ScrollBar::ScrollBar(bool vertical, int x1, int y1, int x2, int y2, int width, int height,
                     std::uint16_t commandNo, double min, double max, double step, char downChar,
                     char upChar)
    : SpinControl(x1, y1, x2, y2, width, height, commandNo, min, max, step, downChar, upChar),
      ShownValue(min),
      vertical_(vertical) {}

// The base constructor consumes its fields and both buttons first; ShownValue follows them, as in
// Store.
ScrollBar::ScrollBar(bool vertical, ObjectStream& stream)
    : SpinControl(stream), vertical_(vertical) {
  ShownValue = stream.GetReal6();
}

// DownButton lies at the top or left end, so its far edge starts the track; without it the track
// starts at the bar's own edge.
int ScrollBar::TrackStart() const {
  if (!DownButton) return vertical_ ? Y1 : X1;
  return vertical_ ? DownButton->Y2 : DownButton->X2;
}

int ScrollBar::ThumbSize() const {
  if (!DownButton) return 14;
  return vertical_ ? DownButton->Y2 - DownButton->Y1 : DownButton->X2 - DownButton->X1;
}

// Pixels per unit of value: a bar 147 long with range 0..50 gives (147 - 47) / 50 = 2. The limits
// must differ, which Draw ensures before it asks for a thumb box. SetFromPointer subtracts the
// same 47, so the two must change together.
double ScrollBar::Scale() const {
  const int length = vertical_ ? Y2 - Y1 : X2 - X1;
  return (length - 47) / (MaxValue - MinValue);
}

// With scale 2, the track starting at 34 and a 14-pixel thumb, value 10 gives p = 20 and a
// vertical thumb from 56 to 69. Vertical offsets are rounded, horizontal ones truncated.
void ScrollBar::ThumbBox(double value, int& x1, int& y1, int& x2, int& y2) const {
  const double offset = std::fabs(value * Scale());
  const int p = vertical_ ? static_cast<int>(std::lround(offset)) : static_cast<int>(offset);
  const int b = TrackStart();
  const int h = ThumbSize();
  if (vertical_) {
    x1 = X1 + 1;
    x2 = X2 - 1;
    y1 = b + p + 2;
    y2 = b + p + h + 1;
  } else {
    x1 = b + p + 2;
    x2 = b + p + h + 1;
    y1 = Y1 + 1;
    y2 = Y2 - 1;
  }
}

void ScrollBar::Draw() {
  PointerHidden hidden;
  // Equal limits would make Scale divide by zero. The widened MaxValue is kept, not just used for
  // this drawing.
  if (MaxValue == MinValue) MaxValue = MinValue + 1;
  // A pending command means a redraw during scrolling: buttons and track are left alone and only
  // the thumb moves.
  if (Event().PendingCommand == 0) {
    SpinControl::Draw();
    const int end = UpButton ? (vertical_ ? UpButton->Y1 : UpButton->X1) : (vertical_ ? Y2 : X2);
    if (vertical_) {
      CurrentBox3D(X1, TrackStart() + 1, X2, end - 1, true, 1, SchemeColor(scheme::kScrollerBkg));
    } else {
      CurrentBox3D(TrackStart() + 1, Y1, end - 1, Y2, true, 1, SchemeColor(scheme::kScrollerBkg));
    }
  }
  // Erases the thumb at its last drawn place before drawing the new one, so ShownValue may change
  // only at the end.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ThumbBox(ShownValue, x1, y1, x2, y2);
  FillArea(x1, y1, x2, y2, SchemeColor(scheme::kScrollerBkg));
  ThumbBox(Value, x1, y1, x2, y2);
  CurrentBox3D(x1, y1, x2, y2, false, 1, SchemeColor(scheme::kScrollerActive));
  platform::Device().SetDrawColor(SchemeColor(Enabled ? scheme::kText : scheme::kDisabled));
  DrawHotText(x1 + 3, y1 + 3, "*");
  ShownValue = Value;
}

bool ScrollBar::IsHit() {
  // The whole bar answers, so a click in the track reaches SetFromPointer.
  return View::IsHit();
}

void ScrollBar::Press() {
  auto& event = Event();
  // Cleared first, so that a Command still 0 after SpinControl::Press means no arrow took the
  // click and the pointer position decides.
  event.Command = 0;
  if (!(event.MouseButtons & 1)) return;
  event.PendingCommand = 0;
  SpinControl::Press();
  if (event.Command == 0) {
    // The thumb follows the held pointer.
    SetFromPointer();
    RepeatWhileHeld();
  }
  // Set before Draw, which then skips the frame and moves only the thumb.
  event.PendingCommand = CommandNo;
  Draw();
}

// Reverses the thumb scaling: with 100 usable pixels and range 0..50, a pointer 30 pixels into the
// track gives 30 * 50 / 100 = 15. A bar too short to have usable pixels keeps its Value.
void ScrollBar::SetFromPointer() {
  const int length = (vertical_ ? Y2 - Y1 : X2 - X1) - 47;
  if (length <= 0) return;
  const int pointer = vertical_ ? Event().MouseY : Event().MouseX;
  const double value = (pointer - TrackStart()) * (MaxValue - MinValue) / length;
  // std::clamp needs an upper bound no lower than the lower one; std::max provides that for
  // reversed limits.
  Value = std::clamp(value, MinValue, std::max(MinValue, MaxValue));
}

void ScrollBar::Store(ObjectStream& stream) const {
  SpinControl::Store(stream);
  stream.PutReal6(ShownValue);
}

// The top button decreases the value, so the up arrow is passed as downChar. For y 20..200 and
// button size 14, the second button starts at 186 and ends at 200.
VScrollBar::VScrollBar(int x1, int y1, int x2, int y2, int buttonSize, std::uint16_t commandNo,
                       double min, double max, double step)
    : ScrollBar(true, x1, y1, x1, y2 - buttonSize, x2 - x1, buttonSize, commandNo, min, max, step,
                kUpArrow, kDownArrow) {}

// As in the vertical bar, the button at the low end decreases, so the left arrow is passed as
// downChar.
HScrollBar::HScrollBar(int x1, int y1, int x2, int y2, int buttonSize, std::uint16_t commandNo,
                       double min, double max, double step)
    : ScrollBar(false, x1, y1, x2 - buttonSize, y1, buttonSize, y2 - y1, commandNo, min, max, step,
                kLeftArrow, kRightArrow) {}

// Scroller

Scroller::Scroller(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo,
                   std::uint8_t barFlags, std::uint8_t arrowFlags)
    : View(x1, y1, x2, y2, hotKey, commandNo),
      InX1(x1),
      InY1(y1),
      InX2(x2),
      InY2(y2),
      BarFlags(barFlags),
      ArrowFlags(arrowFlags) {
  // An arrow pair takes 17 pixels from both ends of its direction, while a bar takes 17 only from
  // the right or bottom edge. A view 0..200 wide with just a vertical bar gets InX2 = 183.
  if (ArrowFlags & bars::kHorizontal) {
    InX1 += 17;
    InX2 -= 17;
  }
  if (ArrowFlags & bars::kVertical) {
    InY1 += 17;
    InY2 -= 17;
  }
  if (BarFlags & bars::kVertical) InX2 -= 17;
  if (BarFlags & bars::kHorizontal) InY2 -= 17;
  MeasureInner();
}

Scroller::Scroller(ObjectStream& stream) : View(stream) {
  InX1 = stream.GetI16();
  InY1 = stream.GetI16();
  InX2 = stream.GetI16();
  InY2 = stream.GetI16();
  ArrowFlags = stream.GetU8();
  BarFlags = stream.GetU8();
  Rows = stream.GetI16();
  Cols = stream.GetI16();
  HOffset = static_cast<std::int32_t>(stream.GetU32());
  VOffset = static_cast<std::int32_t>(stream.GetU32());
  const bool vertical = stream.GetLink();
  const bool horizontal = stream.GetLink();
  // The fields carry no type: the flags tell which kind MakeControls made.
  if (vertical) {
    if (ArrowFlags & bars::kVertical) {
      VControl = std::make_unique<SpinControl>(stream);
    } else {
      VControl = std::make_unique<VScrollBar>(stream);
    }
  }
  if (horizontal) {
    if (ArrowFlags & bars::kHorizontal) {
      HControl = std::make_unique<SpinControl>(stream);
    } else {
      HControl = std::make_unique<HScrollBar>(stream);
    }
  }
  // Negative counts or offsets from the stream become 0.
  Rows = std::max(Rows, 0);
  Cols = std::max(Cols, 0);
  HOffset = std::max(HOffset, 0);
  VOffset = std::max(VOffset, 0);
}

// Integer division drops partial cells: an inner height of 104 gives 10 rows, and a width of 183
// gives 178 / 8 - 1 = 21 columns.
void Scroller::MeasureInner() {
  Rows = (InY2 - InY1 - 4) / 10;
  Cols = (InX2 - InX1 - 5) / 8 - 1;
}

bool Scroller::TurnWheel(int notches) {
  if (!VControl) return false;
  SpinControl& bar = *VControl;
  const double target =
      std::clamp(bar.Value + static_cast<double>(kWheelRows) * notches, bar.MinValue, bar.MaxValue);
  if (target == bar.Value) return true;
  PointerHidden hidden;
  bar.Value = target;
  bar.Draw();
  VOffset = static_cast<std::int32_t>(target);
  ShowOffset();
  return true;
}

// The vertical control is asked first. The offset is taken after Press, which has changed Value by
// then, and truncated: 7.9 becomes 7.
SpinControl* Scroller::ClickControl() {
  SpinControl* control = nullptr;
  std::int32_t* offset = nullptr;
  if (VControl && VControl->IsHit()) {
    control = VControl.get();
    offset = &VOffset;
  } else if (HControl && HControl->IsHit()) {
    control = HControl.get();
    offset = &HOffset;
  } else {
    return nullptr;
  }
  control->Press();
  *offset = static_cast<std::int32_t>(control->Value);
  control->Release();
  return control;
}

void Scroller::ToAbsolute() {
  ShiftAnchored(1, InX1, InY1, InX2, InY2);
  View::ToAbsolute();
  MeasureInner();
}

void Scroller::ToRelative() {
  ShiftAnchored(-1, InX1, InY1, InX2, InY2);
  View::ToRelative();
}

void Scroller::MoveBy(int dx, int dy) {
  View::MoveBy(dx, dy);
  InX1 += dx;
  InX2 += dx;
  InY1 += dy;
  InY2 += dy;
}

void Scroller::ForEachPart(const std::function<void(View&)>& visit) {
  ForControls(visit);
}

void Scroller::Draw() {
  PointerHidden hidden;
  ForControls([](SpinControl& c) { c.Draw(); });
}

void Scroller::Store(ObjectStream& stream) const {
  View::Store(stream);
  stream.PutI16(InX1);
  stream.PutI16(InY1);
  stream.PutI16(InX2);
  stream.PutI16(InY2);
  stream.PutU8(ArrowFlags);
  stream.PutU8(BarFlags);
  stream.PutI16(Rows);
  stream.PutI16(Cols);
  stream.PutU32(static_cast<std::uint32_t>(HOffset));
  stream.PutU32(static_cast<std::uint32_t>(VOffset));
  stream.PutLink(VControl != nullptr);
  stream.PutLink(HControl != nullptr);
  if (VControl) VControl->Store(stream);
  if (HControl) HControl->Store(stream);
}

void Scroller::MakeControls(int hMax, int hStep, int vMax, int vStep) {
  VControl.reset();
  HControl.reset();
  if (BarFlags & bars::kVertical) {
    VControl = std::make_unique<VScrollBar>(X2 - 15, InY1, X2, Y2, kControlButtons,
                                            command::kVerticalScroll, 0, vMax, vStep);
  }
  if (BarFlags & bars::kHorizontal) {
    HControl = std::make_unique<HScrollBar>(InX1, InY2 + 2, InX2, Y2, kControlButtons,
                                            command::kHorizontalScroll, 0, hMax, hStep);
  }
  // Arrows come after bars and replace them when both flags are set; the stream constructor tests
  // the arrow flag first to match. Without a horizontal bar InY2 is Y2 - 17, so the lower button,
  // 14 high from InY2 + 3, ends at Y2.
  if (ArrowFlags & bars::kVertical) {
    VControl = std::make_unique<SpinControl>(InX1, Y1, InX1, InY2 + 3, InX2 - InX1, kControlButtons,
                                             command::kVerticalScroll, 0, vMax, vStep, kUpArrow,
                                             kDownArrow);
  }
  if (ArrowFlags & bars::kHorizontal) {
    HControl = std::make_unique<SpinControl>(X1, Y1, X2 - kControlButtons, Y1, kControlButtons,
                                             Y2 - Y1, command::kHorizontalScroll, 0, hMax, hStep,
                                             kLeftArrow, kRightArrow);
  }
  // New controls share the scroller's state: placed by the same rules, shown alike.
  ForControls([this](SpinControl& c) {
    if (c.Fixed != Fixed) c.ToggleFixed();
    if (c.Enabled != Enabled) c.SetAllEnabled(Enabled);
  });
  // Rebuilt controls resume at the current offset, limited to the new range: offset 40 with vMax
  // 25 gives Value 25, while VOffset stays 40. A negative maximum counts as 0, which keeps the
  // clamp bounds in order.
  if (VControl) VControl->Value = std::clamp<double>(VOffset, 0, std::max(vMax, 0));
  if (HControl) HControl->Value = std::clamp<double>(HOffset, 0, std::max(hMax, 0));
}

}  // namespace vdx::toolkit
