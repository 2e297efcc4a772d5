#pragma once

namespace vdx::platform {

// A browser's wheel events as whole notches, the way a desktop wheel reports them: a
// notch is 100 pixels, 3 lines or a page of the event's delta (what browsers send for one
// step of a wheel), and a touchpad's small deltas add up to notches. Invariants: the
// remainder kept is less than a notch and has the sign of the last turn; a turn the other
// way starts afresh.
class WheelNotches {
 public:
  enum class Mode { Pixel = 0, Line = 1, Page = 2 };  // WheelEvent.deltaMode
  // deltaY as the event has it (positive towards the user); returns the notches it
  // completes, positive towards the user.
  int Add(double deltaY, Mode mode);

 private:
  double remainder_ = 0;
};

}  // namespace vdx::platform
