#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_application.h"
#include "formula/state.h"
#include "platform/graphics_device.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "plot/plot_state.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

// The whole program started on the headless backend with a script, as the executable
// starts it; the shutdown runs at the end unless the test ran it.
class ProgramTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (app) ShutdownProgram(std::move(app));
    ResetAll();
  }

  static void ResetAll() {
    platform::ResetServices();
    toolkit::ResetToolkitState();
    formula::ResetFormulaState();
    plot::ResetPlotState();
    ResetProgramGlobals();
  }

  void Install(const std::string& script) {
    ResetAll();
    auto headless =
        std::make_unique<platform::HeadlessBackend>(platform::HeadlessBackend::FromString(script));
    backend = headless.get();
    platform::SetBackend(std::move(headless));
  }

  // Starts the program over the script; the event loop has not run yet.
  void Start(const std::string& script, bool intro = false) {
    Install(script);
    StartOptions options;
    options.intro = intro;
    std::string error;
    app = StartProgram(options, error);
    ASSERT_NE(app, nullptr) << error;
  }

  // Starts and runs the event loop until the script ends or the program is ended.
  void Play(const std::string& script, bool intro = false) {
    Start(script, intro);
    if (app) RunProgram(*app);
  }

  // The screen's pixel, whatever the viewport.
  static int Pixel(int x, int y) {
    return platform::Device().PagePixels(0)[static_cast<std::size_t>(y) * 640 + x];
  }
  std::string Text(std::uint16_t pageNumber, std::uint16_t command) const {
    return FieldText(app->Notebook(), pageNumber, command);
  }

  std::unique_ptr<MainApplication> app;
  platform::HeadlessBackend* backend = nullptr;
};

}  // namespace vdx::app
