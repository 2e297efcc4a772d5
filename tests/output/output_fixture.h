#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "output/printer_settings.h"
#include "platform/graphics_device.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "support/device_fixture.h"
#include "support/scratch_folder.h"
#include "toolkit/toolkit_state.h"

namespace vdx::output {

// A pixel of the shown page by absolute coordinates, whatever the viewport; 0 off the screen.
inline int ScreenPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= 640 || y >= 480) return 0;
  return platform::Device().PagePixels(0)[static_cast<std::size_t>(y * 640 + x)];
}

// An opened device with a fresh state and a working folder of its own for every test (CTest
// runs the tests in parallel).
class OutputTest : public test::DeviceTest {
 protected:
  void SetUp() override {
    test::DeviceTest::SetUp();
    toolkit::ResetToolkitState();
    ResetPrinterSettings();
    platform::ResetServices();
    // The tests read the raw bytes a printer receives.
    platform::SetSpoolTarget(1, {"LPT1.PRN", {}});
    platform::SetSpoolTarget(2, {"LPT2.PRN", {}});
  }
  void TearDown() override {
    platform::ResetServices();
    platform::ResetSpoolTargets();
  }

  static std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Lines, circles and text in every colour, a byte of colour-8 pixels (plane 3 only) and
  // the palette moved off its start, so that planes and palette entries all matter.
  static void DrawTestPicture() {
    auto& d = Dev();
    for (int c = 1; c < 16; ++c) {
      d.SetDrawColor(c);
      d.DrawLine(20 + 35 * c, 40, 600 - 30 * c, 420);
      d.DrawCircle(320, 230, 10 * c);
      d.DrawText(24, 40 + 24 * c, "Vorlandix " + std::to_string(c));
    }
    d.SetFill(1, 12);
    d.FillRect(400, 60, 470, 110);
    for (int x = 200; x < 208; ++x) d.SetPixel(x, 300, 8);
    d.SetPaletteRegister(3, 40);
    d.SetDacEntry(40, platform::Rgb6{63, 17, 5});
    d.SetPaletteRGB(12, 1, 62, 33);
  }

  const test::ScratchWorkingFolder folder_{"vdx_output"};
};

}  // namespace vdx::output
