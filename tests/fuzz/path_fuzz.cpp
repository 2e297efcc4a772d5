// Any bytes as "path.dat": the driver directory becomes at most one line of 255 characters.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scratch.h"
#include "toolkit/file_list.h"

namespace tk = vdx::toolkit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool entered = ::chdir(vdx::fuzz::ScratchFolder().c_str()) == 0;
  if (!entered) std::abort();
  vdx::fuzz::WriteScratch("path.dat", data, size);
  tk::ReadDriverDirectory();
  const std::string& path = tk::DriverPath();
  if (path.size() > 255 || path.find('\n') != std::string::npos) std::abort();
  return 0;
}
