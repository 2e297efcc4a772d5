#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/plot_view.h"
#include "toolkit/application.h"

// The program's own files: data files (*.dat), function files (*.fun) and printer code
// files (*.prn).
// Readers are strict: a short, foreign or hostile file is refused and the current state
// is left exactly as it was.
namespace vdx::output {

// Larger files are refused before reading. The largest the program writes is a data file
// of as many functions and points as can be added: a function's text and three formulas,
// each of fewer nodes (19 bytes) than its text's 255 characters, under 15 KB; a point 16
// bytes.
inline constexpr std::size_t kMaxOwnFileSize = 16 * 1024 * 1024;

// The user function table of the formula engine.
std::vector<std::uint8_t> EncodeFunctionFile();
// Installs the table the bytes hold; false (and nothing changed) when they are not one.
bool DecodeFunctionFile(std::span<const std::uint8_t> bytes);
bool WriteFunctionFile(const std::string& path);
bool ReadFunctionFile(const std::string& path);

std::vector<std::uint8_t> EncodePrinterCodeFile(const toolkit::PrinterCodes& codes);
std::unique_ptr<toolkit::PrinterCodes> DecodePrinterCodeFile(std::span<const std::uint8_t> bytes);
bool WritePrinterCodeFile(const std::string& path, const toolkit::PrinterCodes& codes);
std::unique_ptr<toolkit::PrinterCodes> ReadPrinterCodeFile(const std::string& path);

// The plot view as one stream object; a read plot view replaces the current one only at
// the caller's hand, so a refused file leaves the graph as it was.
std::vector<std::uint8_t> EncodeDataFile(const plot::PlotView& view);
std::unique_ptr<plot::PlotView> DecodeDataFile(std::span<const std::uint8_t> bytes);
bool WriteDataFile(const std::string& path, const plot::PlotView& view);
std::unique_ptr<plot::PlotView> ReadDataFile(const std::string& path);

}  // namespace vdx::output
