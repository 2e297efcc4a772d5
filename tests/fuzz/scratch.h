// A folder of its own for a fuzzing process, where the readers that take a file name find
// the bytes of one input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_folder.h"

namespace vdx::fuzz {

// Made on first use and removed when the process ends.
inline const std::filesystem::path& ScratchFolder() {
  static const test::ScratchFolder scratch("vdx_fuzz");
  return scratch.Path();
}

// The input as the file name in the scratch folder; its full path.
inline std::string WriteScratch(const std::string& name, const std::uint8_t* data,
                                std::size_t size) {
  const std::filesystem::path path = ScratchFolder() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
  return path.string();
}

}  // namespace vdx::fuzz
