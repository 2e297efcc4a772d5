#include "platform/web/web_wheel.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vdx::platform {
namespace {

using Mode = WheelNotches::Mode;

struct Turn {
  double deltaY;
  Mode mode;
};

std::vector<int> NotchesOf(const std::vector<Turn>& turns) {
  WheelNotches wheel;
  std::vector<int> notches;
  for (const Turn& t : turns) notches.push_back(wheel.Add(t.deltaY, t.mode));
  return notches;
}

TEST(WebWheel, StepsOfEachDeltaModeAreNotches) {
  struct Case {
    std::vector<Turn> turns;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{{100, Mode::Pixel}, {-100, Mode::Pixel}}, {1, -1}},  // Chromium's steps
      {{{3, Mode::Line}, {-6, Mode::Line}}, {1, -2}},        // Firefox's steps
      {{{1, Mode::Page}}, {1}},
      {{{300, Mode::Pixel}}, {3}},  // a fast turn in one event
      // A touchpad's small deltas add up, also where they do not add up exactly.
      {{{40, Mode::Pixel}, {40, Mode::Pixel}, {40, Mode::Pixel}}, {0, 0, 1}},
      {{{100.0 / 3, Mode::Pixel}, {100.0 / 3, Mode::Pixel}, {100.0 / 3, Mode::Pixel}}, {0, 0, 1}},
      // Turned back, what was left the other way is forgotten.
      {{{80, Mode::Pixel}, {-30, Mode::Pixel}, {-80, Mode::Pixel}}, {0, 0, -1}},
      {{{0, Mode::Pixel}, {120, Mode::Pixel}, {80, Mode::Pixel}}, {0, 1, 1}},
      {{{std::numeric_limits<double>::quiet_NaN(), Mode::Pixel}, {100, Mode::Pixel}}, {0, 1}},
      {{{1e300, Mode::Pixel}}, {1000}},
  };
  for (const Case& c : cases) EXPECT_EQ(NotchesOf(c.turns), c.expected);
}

}  // namespace
}  // namespace vdx::platform
