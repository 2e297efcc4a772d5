#pragma once

#include <gtest/gtest.h>

#include "platform/graphics_device.h"

namespace vdx::platform {

// An opened device in its start state for every test.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dev.IsOpen() || dev.OpenDevice("")) << dev.OpenError();
    dev.Reset();
  }
  GraphicsDevice& dev = Device();

  int CountColour(int colour) const {
    int n = 0;
    for (auto p : dev.PagePixels(dev.DrawPage())) n += p == colour;
    return n;
  }
  bool PageIsBlank() const { return CountColour(0) == GraphicsDevice::kWidth * GraphicsDevice::kHeight; }
};

}  // namespace vdx::platform
