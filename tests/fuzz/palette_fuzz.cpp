// Any bytes as "palette.dat": only a whole file changes the colours, and what it sets
// writes back to a file that reads to the same colours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "scratch.h"
#include "toolkit/palette_file.h"

namespace tk = vdx::toolkit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = vdx::fuzz::WriteScratch(tk::kPaletteFileName, data, size);
  tk::ColorSchemeTable scheme;
  tk::RgbPalette rgb{};
  const auto before_scheme = tk::EncodePaletteFile(scheme, rgb);
  const auto status = tk::ReadPaletteFile(path, scheme, rgb);
  const auto after = tk::EncodePaletteFile(scheme, rgb);
  if (status != tk::PaletteFileStatus::kLoaded) {
    if (after != before_scheme) std::abort();
    return 0;
  }
  if (size < tk::kPaletteFileSize) std::abort();
  tk::ColorSchemeTable again_scheme;
  tk::RgbPalette again_rgb{};
  tk::DecodePaletteFile(after, again_scheme, again_rgb);
  if (tk::EncodePaletteFile(again_scheme, again_rgb) != after) std::abort();
  return 0;
}
