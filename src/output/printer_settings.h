#pragma once

#include <cstdint>
#include <string>

#include "formula/real6.h"

namespace vdx::output {

// The printer dialog's choices for the whole run; never saved. Invariant: one instance,
// reached through Printer().
struct PrinterSettings {
  formula::Real6 StretchX = 0.9;
  formula::Real6 StretchY = 0.9;
  std::uint16_t Resolution = 75;  // laser dots per inch: 75, 100, 150 or 300
};

PrinterSettings& Printer();
// The device name ("LPT1" or "LPT2"); the toolkit keeps it, as the settings file stores it.
std::string& PrinterPort();
// A stretch factor the hardcopy can lay out: above 0, at most 10.
bool StretchAllowed(formula::Real6 factor);
// Start values for all four settings.
void ResetPrinterSettings();

}  // namespace vdx::output
