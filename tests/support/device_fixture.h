/*
 * Gives a test the one graphics device of the process, reset before the test body runs, and reads
 * colour bytes back from its pages so that drawing can be checked.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics_device.h"

namespace vdx::test {

// The graphics device, opened once per process and put back in its start state for every
// test.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion leaves SetUp at once, so Reset is not reached on an unopened device.
    ASSERT_TRUE(dev.IsOpen() || dev.OpenDevice("")) << dev.OpenError();
    dev.Reset();
  }

  platform::GraphicsDevice& dev = platform::Device();

  static platform::GraphicsDevice& Dev() { return platform::Device(); }
  static std::vector<std::uint8_t> Page(int page = 0) {
    const auto pixels = platform::Device().PagePixels(page);
    return {pixels.begin(), pixels.end()};
  }
  static int Pixel(int x, int y) {
    // Rows are 640 bytes apart: (3, 2) is index 1283.
    return platform::Device().PagePixels(0)[static_cast<std::size_t>(y * 640 + x)];
  }
  int CountColour(int colour) const {
    int n = 0;
    for (auto p : dev.PagePixels(dev.DrawPage())) n += p == colour;
    return n;
  }
  bool PageIsBlank() const {
    return CountColour(0) == platform::GraphicsDevice::kWidth * platform::GraphicsDevice::kHeight;
  }
};

}  // namespace vdx::test
