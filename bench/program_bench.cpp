// The window program on the headless backend: how long it takes from start to the first
// picture a user can work with, and what one pass of the event loop costs while idle.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_application.h"
#include "formula/state.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"
#include "plot/plot_state.h"
#include "toolkit/toolkit_state.h"

extern char** environ;

namespace {

namespace va = vdx::app;

void FreshState(const std::string& script) {
  vdx::platform::ResetServices();
  vdx::toolkit::ResetToolkitState();
  vdx::formula::ResetFormulaState();
  vdx::plot::ResetPlotState();
  va::ResetProgramGlobals();
  vdx::platform::SetBackend(std::make_unique<vdx::platform::HeadlessBackend>(
      vdx::platform::HeadlessBackend::FromString(script)));
}

class CountingApplication : public va::MainApplication {
 public:
  void Idle() override { ++passes; }
  static inline long passes = 0;
};

// Start-up steps 1 to 19 without the intro: the main window drawn and ready for input.
void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    FreshState("wait 100000\n");
    state.ResumeTiming();
    std::string error;
    va::StartOptions options;
    options.intro = false;
    auto app = va::StartProgram(options, error);
    state.PauseTiming();
    if (!app) state.SkipWithError(error.c_str());
    va::ShutdownProgram(std::move(app));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

// The whole process: started, first frame drawn, ended by the script's quit.
void BM_ProcessStartToQuit(benchmark::State& state) {
  const std::string script = "/tmp/vdx_program_bench_quit.txt";
  std::ofstream(script) << "quit\n";
  std::string program = VDX_PROGRAM;
  std::string a1 = "--headless", a2 = "--no-intro", a3 = "--script";
  char* argv[] = {
      program.data(), a1.data(), a2.data(), a3.data(), const_cast<char*>(script.c_str()), nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
  }
  std::remove(script.c_str());
}
BENCHMARK(BM_ProcessStartToQuit)->Unit(benchmark::kMillisecond);

// Passes of the event loop with nothing to do (items are passes). Each pass polls mouse and
// keyboard; the backend's idle sleep runs on the virtual clock, so only the work counts.
void BM_IdleLoopPass(benchmark::State& state) {
  FreshState("wait 100000\n");
  std::string error;
  va::StartOptions options;
  options.intro = false;
  options.makeApplication = [] {
    return std::unique_ptr<va::MainApplication>(std::make_unique<CountingApplication>());
  };
  auto app = va::StartProgram(options, error);
  if (!app) {
    state.SkipWithError(error.c_str());
    return;
  }
  CountingApplication::passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Two virtual seconds of waiting, then the script's end ends the loop.
    vdx::platform::ResetServices();
    vdx::platform::SetBackend(std::make_unique<vdx::platform::HeadlessBackend>(
        vdx::platform::HeadlessBackend::FromString("wait 2000\n")));
    vdx::toolkit::Event().EndModal = false;
    state.ResumeTiming();
    app->Run();
  }
  state.SetItemsProcessed(CountingApplication::passes);
  va::ShutdownProgram(std::move(app));
}
BENCHMARK(BM_IdleLoopPass)->Unit(benchmark::kMicrosecond);

}  // namespace
