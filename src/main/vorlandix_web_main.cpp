// The program on the web page: vorlandix.html starts it in its working folder, with
// --no-intro when the page's address asks for it.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "main/program_options.h"
#include "main/program_start.h"
#include "platform/services.h"
#include "platform/web/web_backend.h"

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  const auto parsed =
      vdx::program::ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) std::fprintf(stderr, "vorlandix: %s\n", parsed.error.c_str());
  const vdx::app::StartOptions start = vdx::program::FindStartOptions(parsed.options.intro);
  vdx::platform::SetBackend(vdx::platform::WebBackend::Create("#canvas"));
  return vdx::program::RunProgramToItsEnd(start);
}
