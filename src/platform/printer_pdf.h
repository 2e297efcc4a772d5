#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/printer.h"

// The printer a port drives, emulated: a job's bytes read as the printer of its language
// reads them and printed onto A4 pages of a PDF document.
namespace vdx::platform {

struct RenderedJob {
  std::vector<std::uint8_t> pdf;
  // False when the renderer met bytes it cannot read: the page ended there and the rest of
  // the job is not printed.
  bool complete = true;
};

// Text in code page 437 at 10 characters and 6 lines an inch, 80 columns and 64 lines a
// page, with the language's escape sequences, its raster or bit-image graphics and its
// paper moves. nullopt only when the document could not be made.
std::optional<RenderedJob> RenderPrinterJob(std::span<const std::uint8_t> job,
                                            PrinterLanguage language);

}  // namespace vdx::platform
