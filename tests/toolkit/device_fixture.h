/*
 * Opens the graphics device if it isn't open yet, resets it and the toolkit before each test, and
 * reads finished pages back as copies.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics_device.h"
#include "toolkit/toolkit_state.h"

namespace vdx::toolkit {

// A freshly opened device and toolkit state for every test.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& device = platform::Device();
    if (!device.IsOpen()) {
      ASSERT_TRUE(device.OpenDevice("")) << device.OpenError();
    }
    device.Reset();
    ResetToolkitState();
  }

  static platform::GraphicsDevice& Dev() { return platform::Device(); }

  static std::vector<std::uint8_t> Page(int page = 0) {
    const auto pixels = platform::Device().PagePixels(page);
    return {pixels.begin(), pixels.end()};
  }

  // One byte per pixel, 640 to a row: (10, 2) is at 2 * 640 + 10 = 1290. The position isn't
  // range-checked, and each call copies the whole page.
  static int Pixel(int x, int y) { return Page()[static_cast<std::size_t>(y * 640 + x)]; }
};

}  // namespace vdx::toolkit
