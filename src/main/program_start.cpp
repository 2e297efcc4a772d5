/*
 * Gathers the start options and runs the application from start to shutdown, turning the outcome
 * into an exit code. A backend has to be installed between FindStartOptions and
 * RunProgramToItsEnd.
 */
#include "main/program_start.h"

#include <cstdio>
#include <string>

#include "main/data_files.h"
#include "toolkit/file_list.h"

namespace vdx::program {

namespace {

constexpr const char* kIconFile = "window.ico";
constexpr const char* kHelpFile = "vordx.txt";

}  // namespace

app::StartOptions FindStartOptions(bool intro) {
  toolkit::ReadDriverDirectory();
  app::StartOptions start;
  start.intro = intro;
  start.iconFolder = FindDataFolder(toolkit::DriverPath(), kIconFile);
  start.helpFolder = FindDataFolder(toolkit::DriverPath(), kHelpFile);
  return start;
}

int RunProgramToItsEnd(const app::StartOptions& start) {
  std::string error;
  auto app = app::StartProgram(start, error);
  if (!app) {
    std::fprintf(stderr, "vorlandix: the screen cannot be opened: %s\n", error.c_str());
    return 1;
  }
  app::RunProgram(*app);
  // Shutdown takes over the application, so app is empty from here on.
  app::ShutdownProgram(std::move(app));
  return 0;
}

}  // namespace vdx::program
