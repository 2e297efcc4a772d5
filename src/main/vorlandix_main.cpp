// The window program: vorlandix [options], see --help.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/main_application.h"
#include "main/data_files.h"
#include "main/program_options.h"
#include "main/program_start.h"
#include "platform/headless/headless_backend.h"
#include "platform/printer.h"
#ifndef __EMSCRIPTEN__
#include "platform/sdl/sdl_backend.h"
#endif
#include "platform/services.h"
#include "toolkit/icon_file.h"
#include "toolkit/message_box.h"

namespace {

namespace vp = vdx::platform;
namespace vpr = vdx::program;

constexpr int kUsageError = 2;
constexpr int kNoDisplay = 1;
constexpr std::uintmax_t kMaxScriptBytes = 16 * 1024 * 1024;

// A plain file of sensible size: a device or a pipe named as the script must not hang the
// start.
bool ReadableScript(const std::string& path) {
  // Both calls share this code. file_size is asked only for a regular file, and its result on
  // failure is the largest uintmax_t, which the limit refuses as well.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) &&
         std::filesystem::file_size(path, error) <= kMaxScriptBytes && !error;
}

#ifdef __EMSCRIPTEN__
// Under node there is no window; the page starts the program on its own.
int InstallWindowBackend(const vpr::ProgramOptions&, const std::string&) {
  std::fprintf(stderr,
               "vorlandix: cannot open a window (no display); without a display run "
               "vorlandix --headless --script FILE\n");
  return kNoDisplay;
}
#else
constexpr const char* kIconFile = "window.ico";

void ShowWindowIcon(vp::SdlBackend& window, const std::string& iconFolder) {
  // An icon in the working directory goes before the one in the data folder. iconFolder ends in
  // "/", so the name can be appended directly; without either file the window simply gets no icon.
  auto icon = vdx::toolkit::ReadIconFile(kIconFile);
  if (!icon && !iconFolder.empty()) icon = vdx::toolkit::ReadIconFile(iconFolder + kIconFile);
  // Scale 1 yields exactly Width x Height pixels, matching the size passed with them.
  if (icon) window.SetIcon(icon->Width(), icon->Height(), vpr::IconRgb(*icon, 1));
}

int InstallWindowBackend(const vpr::ProgramOptions& options, const std::string& iconFolder) {
  std::string error;
  auto window = vp::SdlBackend::Create(options.scale, error);
  if (!window) {
    std::fprintf(stderr,
                 "vorlandix: cannot open a window (%s); without a display run "
                 "vorlandix --headless --script FILE\n",
                 error.c_str());
    return kNoDisplay;
  }
  window->SetTitle(vdx::app::kMainTitle);
  ShowWindowIcon(*window, iconFolder);
  if (options.fullscreen) window->SetFullscreen(true);
  // The window is given away here, so title, icon and full screen have to be set before.
  vp::SetBackend(std::move(window));
  return 0;
}
#endif

// 0 with the backend installed, else the exit code.
int InstallBackend(const vpr::ProgramOptions& options, const std::string& iconFolder) {
  if (options.headless) {
    auto script = std::make_unique<vp::HeadlessBackend>();
    // Kind and size are tested before the file is read. Either failure gives the same message and
    // exit code 2.
    if (!ReadableScript(options.script) ||
        !vp::HeadlessBackend::FromFile(options.script, *script)) {
      std::fprintf(stderr, "vorlandix: cannot read the script %s\n", options.script.c_str());
      return kUsageError;
    }
    // A script can be read and still hold errors. They are all printed and the program does not
    // start, rather than running part of the script.
    if (!script->Errors().empty()) {
      for (const std::string& error : script->Errors())
        std::fprintf(stderr, "vorlandix: %s: %s\n", options.script.c_str(), error.c_str());
      return kUsageError;
    }
    vp::SetBackend(std::move(script));
    return 0;
  }
  return InstallWindowBackend(options, iconFolder);
}

}  // namespace

int main(int argc, char** argv) {
  // Only the character type follows the user's locale. Numbers keep the "C" form, so strtod reads
  // "0.9" with a point whatever the language.
  std::setlocale(LC_CTYPE, "");
  const vpr::ParsedOptions parsed =
      vpr::ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
  // Errors go before help: an unknown option beside --help prints the usage to stderr and exits
  // with 2.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vorlandix: %s\n%s", parsed.error.c_str(), vpr::kUsage);
    return kUsageError;
  }
  const vpr::ProgramOptions& options = parsed.options;
  if (options.help) {
    std::fputs(vpr::kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vorlandix %s\n", VDX_VERSION);
    return 0;
  }
  // Ports count from 1. A port without an option is not touched.
  if (options.lpt1) vp::SetSpoolTarget(1, *options.lpt1);
  if (options.lpt2) vp::SetSpoolTarget(2, *options.lpt2);
  // Found before the backend is installed, because the window takes its icon from
  // start.iconFolder.
  const vdx::app::StartOptions start = vpr::FindStartOptions(options.intro);
  if (const int code = InstallBackend(options, start.iconFolder); code != 0) return code;
  return vpr::RunProgramToItsEnd(start);
}
