// Any bytes as an icon file: a decoded icon keeps its invariants, and one the writer can
// store reads back to the same image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "toolkit/icon_file.h"

namespace tk = vdx::toolkit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto icon = tk::DecodeIcon(std::span(data, size));
  if (!icon) return 0;
  const auto& [w, h] = icon->size;
  if (w < 0 || h < 0 || w > 255 || h > 255) std::abort();
  if (icon->pixels.size() != static_cast<std::size_t>(icon->Width() * icon->Height())) std::abort();
  for (std::uint8_t p : icon->pixels) {
    if (p > 15) std::abort();
  }
  if (const auto stored = tk::EncodeIcon(*icon)) {
    const auto again = tk::DecodeIcon(*stored);
    if (!again || again->size != icon->size || again->pixels != icon->pixels) std::abort();
  }
  return 0;
}
