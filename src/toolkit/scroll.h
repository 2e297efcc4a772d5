#pragma once

#include <cstdint>
#include <memory>

#include "controls.h"

namespace vdx::toolkit {

// Two arrow buttons stepping Value within MinValue..MaxValue. Invariants: StepValue > 0;
// SetValue keeps Value inside the range; the buttons carry the control's command.
class SpinControl : public View {
 public:
  SpinControl(int x1, int y1, int x2, int y2, int width, int height, std::uint16_t commandNo,
              double min, double max, double step, char downChar, char upChar);
  explicit SpinControl(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kSpinControl; }
  void SetData(const DataRecord& record) override;
  void GetData(DataRecord& record) const override;
  void Draw() override;
  bool IsHit() override;
  void Press() override;
  void Store(ObjectStream& stream) const override;
  virtual void Increase();
  virtual void Decrease();
  virtual void SetStep(double step);
  virtual void SetRange(double min, double max);
  virtual void SetValue(double value);
  virtual double GetValue() const { return Value; }

  // The control and both buttons enabled or not.
  void SetAllEnabled(bool enabled);

  std::unique_ptr<Button> UpButton;    // increases
  std::unique_ptr<Button> DownButton;  // decreases
  double MinValue = 0, MaxValue = 0, StepValue = 1, Value = 0;

 protected:
  // The two buttons.
  void ForEachPart(const std::function<void(View&)>& visit) override;
  template <class F>
  void ForButtons(F f) {
    if (UpButton) f(*UpButton);
    if (DownButton) f(*DownButton);
  }
};

// A spin control with a track and a thumb between its buttons; a click in the track sets
// the value. The thumb position counts from the value 0. Invariant: ShownValue is where the
// thumb was last drawn.
class ScrollBar : public SpinControl {
 public:
  void Draw() override;
  bool IsHit() override;
  void Press() override;
  void Store(ObjectStream& stream) const override;
  virtual void SetFromPointer();

  double ShownValue = 0;

 protected:
  ScrollBar(bool vertical, int x1, int y1, int x2, int y2, int width, int height,
            std::uint16_t commandNo, double min, double max, double step, char downChar,
            char upChar);
  ScrollBar(bool vertical, ObjectStream& stream);

 private:
  // Along the bar: the end of the first button, its size and the track's pixels per unit.
  int TrackStart() const;
  int ThumbSize() const;
  double Scale() const;
  void ThumbBox(double value, int& x1, int& y1, int& x2, int& y2) const;

  bool vertical_;
};

// The vertical bar: up and down buttons, its own stream identifier; otherwise a ScrollBar.
class VScrollBar : public ScrollBar {
 public:
  VScrollBar(int x1, int y1, int x2, int y2, int buttonSize, std::uint16_t commandNo, double min,
             double max, double step);
  explicit VScrollBar(ObjectStream& stream) : ScrollBar(true, stream) {}
  std::uint16_t TypeId() const override { return type_id::kVScrollBar; }
};

// The horizontal bar: left and right buttons, its own stream identifier.
class HScrollBar : public ScrollBar {
 public:
  HScrollBar(int x1, int y1, int x2, int y2, int buttonSize, std::uint16_t commandNo, double min,
             double max, double step);
  explicit HScrollBar(ObjectStream& stream) : ScrollBar(false, stream) {}
  std::uint16_t TypeId() const override { return type_id::kHScrollBar; }
};

namespace bars {
inline constexpr std::uint8_t kVertical = 1;
inline constexpr std::uint8_t kHorizontal = 2;
}  // namespace bars

// A view with an inner rectangle of text rows (10 pixels) and columns (8 pixels) and
// optional scroll bars or arrow pairs. Invariant: the controls lie in the view's coordinates
// and follow its moves and flags.
class Scroller : public View {
 public:
  Scroller(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo,
           std::uint8_t barFlags, std::uint8_t arrowFlags);
  explicit Scroller(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kScroller; }
  void ToAbsolute() override;
  void ToRelative() override;
  void MoveBy(int dx, int dy) override;
  void Draw() override;
  void Store(ObjectStream& stream) const override;
  // Moves the vertical control by kWheelRows a notch, within its range, and shows the rows
  // there (ShowOffset); false without a vertical control.
  bool TurnWheel(int notches) override;
  virtual void MakeControls(int hMax, int hStep, int vMax, int vStep);

  static constexpr int kWheelRows = 3;

  int InX1, InY1, InX2, InY2;
  std::unique_ptr<SpinControl> VControl;
  std::unique_ptr<SpinControl> HControl;
  std::uint8_t BarFlags;
  std::uint8_t ArrowFlags;
  int Rows = 0, Cols = 0;
  std::int32_t HOffset = 0, VOffset = 0;

 protected:
  // The two scroll controls.
  void ForEachPart(const std::function<void(View&)>& visit) override;
  // Rows and Cols from the inner rectangle.
  void MeasureInner();
  // Shows the rows from VOffset on, after the wheel moved it.
  virtual void ShowOffset() { Draw(); }
  // Presses the scroll control the pointer is on and takes its value (truncated) as VOffset
  // or HOffset; that control, or null when the pointer is on neither.
  SpinControl* ClickControl();

 private:
  template <class F>
  void ForControls(F f) {
    if (VControl) f(*VControl);
    if (HControl) f(*HControl);
  }
};

}  // namespace vdx::toolkit
