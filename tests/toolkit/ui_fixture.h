#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/window.h"

namespace vdx::toolkit {

// One command as the application's handler saw it.
struct SeenCommand {
  std::uint16_t command;
  std::uint16_t info;
  std::string chosen;
  bool operator==(const SeenCommand&) const = default;
};

// Records every command that reaches the handler; OnCommand may look at the screen mid-step.
class RecordingApp : public Application {
 public:
  void HandleCommand() override {
    const auto& event = Event();
    if (event.Command != 0) {
      seen.push_back({event.Command, event.CommandInfo, event.ChosenText});
      if (OnCommand) OnCommand(event.Command);
    }
    Application::HandleCommand();
  }
  std::vector<std::uint16_t> Commands() const {
    std::vector<std::uint16_t> commands;
    for (const auto& s : seen) commands.push_back(s.command);
    return commands;
  }
  void Help(std::uint16_t context) override {
    helped.push_back(context);
    if (OnHelp) OnHelp();
  }
  std::vector<SeenCommand> seen;
  std::vector<std::uint16_t> helped;
  std::function<void(std::uint16_t)> OnCommand;
  std::function<void()> OnHelp;
};

// Input at fixed times of a virtual clock, for what a script cannot say (a button held
// down); quits a second after the last action.
class TimedBackend : public platform::Backend {
 public:
  struct Action {
    std::uint64_t at;
    int x, y;
    int buttons;  // -1: only move
  };
  explicit TimedBackend(std::vector<Action> actions) : actions_(std::move(actions)) {}

  bool Pump(platform::InputSink& sink) override {
    bool reported = false;
    while (next_ < actions_.size() && actions_[next_].at <= now_) {
      const Action& a = actions_[next_++];
      sink.PointerMoved(a.x, a.y);
      if (a.buttons >= 0) sink.ButtonsChanged(a.buttons);
      reported = true;
    }
    if (next_ >= actions_.size() && !quit_ && now_ > Last() + 1000) {
      sink.QuitRequested();
      quit_ = reported = true;
    }
    return reported;
  }
  void Sleep(int ms, platform::InputSink& sink) override {
    now_ += static_cast<std::uint64_t>(ms);
    Pump(sink);
  }
  std::uint64_t NowMs() const override { return now_; }
  void WarpPointer(int, int) override {}
  void SetPointerVisible(bool) override {}

 private:
  std::uint64_t Last() const { return actions_.empty() ? 0 : actions_.back().at; }
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  std::uint64_t now_ = 0;
  bool quit_ = false;
};

// A started toolkit with a recording application and a full-screen main window whose client
// area starts at screen (3, 20).
class UiTest : public ::testing::Test {
 protected:
  static constexpr int kClientX = 3;
  static constexpr int kClientY = 20;
  static constexpr std::uint8_t kMainFlags = window_flag::kClose | window_flag::kTitleBar;

  void SetUp() override {
    platform::ResetServices();
    ResetToolkitState();
    ASSERT_TRUE(StartToolkit(""));
    platform::Device().Reset();
    RegisterToolkitTypes();
    app = std::make_unique<RecordingApp>();
    auto window = std::make_unique<DocumentWindow>(0, 0, 639, 479, 11000, 0, kMainFlags,
                                                   "Hauptfenster", 0, 0);
    main = window.get();
    app->InsertWindow(std::move(window));
  }

  void TearDown() override {
    app.reset();
    platform::ResetServices();
    ResetToolkitState();
  }

  template <class V>
  V* Add(std::unique_ptr<V> view, Window* window = nullptr) {
    V* raw = view.get();
    (window ? window : main)->Insert(std::move(view));
    return raw;
  }

  void Show() { app->RedrawAll(); }

  // Runs the main loop over a fresh script; returns the backend for its state.
  platform::HeadlessBackend& RunScript(const std::string& script) {
    Install(script);
    Event().EndModal = false;
    app->Run();
    return *backend;
  }

  void Install(const std::string& script) {
    platform::ResetServices();
    auto headless =
        std::make_unique<platform::HeadlessBackend>(platform::HeadlessBackend::FromString(script));
    backend = headless.get();
    platform::SetBackend(std::move(headless));
  }

  void RunTimed(std::vector<TimedBackend::Action> actions) {
    platform::ResetServices();
    platform::SetBackend(std::make_unique<TimedBackend>(std::move(actions)));
    backend = nullptr;
    Event().EndModal = false;
    app->Run();
  }

  // Screen coordinates of a point of the main window's client area.
  static std::string At(int x, int y) {
    return std::to_string(x + kClientX) + " " + std::to_string(y + kClientY);
  }

  // The left button held at a point of the client area from 20 ms on for that long.
  static std::vector<TimedBackend::Action> HoldAt(int x, int y, std::uint64_t ms) {
    const int sx = x + kClientX, sy = y + kClientY;
    return {{10, sx, sy, -1}, {20, sx, sy, 1}, {20 + ms, sx, sy, 0}};
  }

  static int Pixel(int x, int y) {
    return platform::Device().PagePixels(0)[static_cast<std::size_t>(y * 640 + x)];
  }

  std::unique_ptr<RecordingApp> app;
  DocumentWindow* main = nullptr;
  platform::HeadlessBackend* backend = nullptr;
};

}  // namespace vdx::toolkit
