#pragma once

#include <cstdint>
#include <string_view>

#include "formula/real6.h"
#include "toolkit/application.h"

namespace vdx::output {

enum class HardcopyResult {
  Printed,
  StoppedByKey,     // a needle job ended after the pass during which a key was pressed
  NothingToPrint,   // no part of the rectangle is on the screen; the port was not opened
  PortUnavailable,  // PrinterPort could not be opened; nothing was sent
  OutputFailed,     // the job was sent in full, but the device lost some of it
};

// The printer types, as the printer dialog reports them (0: none chosen) and the batch tool
// takes them.
inline constexpr int kLaserPrinter = 1;
inline constexpr int k24PinPrinter = 2;
inline constexpr int k9PinPrinter = 3;

// The application's printer codes, or none before the application exists.
const toolkit::PrinterCodes* ApplicationCodes();

// Each prints the screen rectangle (absolute, inclusive; cut to the screen) of the draw page
// to PrinterPort, every colour but 0 as a dot, after the codes that printerString names
// (comma-separated, upper case).
HardcopyResult HardcopyLaser(std::uint16_t resolution, int x1, int y1, int x2, int y2,
                             std::string_view printerString,
                             const toolkit::PrinterCodes* codes = ApplicationCodes());
HardcopyResult Hardcopy24Pin(formula::Real6 stretchX, formula::Real6 stretchY, int x1, int y1,
                             int x2, int y2, std::string_view printerString,
                             const toolkit::PrinterCodes* codes = ApplicationCodes());
HardcopyResult Hardcopy9Pin(formula::Real6 stretchX, formula::Real6 stretchY, int x1, int y1,
                            int x2, int y2, std::string_view printerString,
                            const toolkit::PrinterCodes* codes = ApplicationCodes());

// The hardcopy of the printer type: the laser one at the resolution, a needle one (any
// other type, as the 9-pin is the dialog's last choice) with the stretch factors.
HardcopyResult HardcopyOfType(int type, std::uint16_t resolution, formula::Real6 stretchX,
                              formula::Real6 stretchY, int x1, int y1, int x2, int y2,
                              std::string_view printerString,
                              const toolkit::PrinterCodes* codes = ApplicationCodes());

}  // namespace vdx::output
