#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vdx::output {

inline constexpr std::size_t kPcxHeaderBytes = 128;
inline constexpr int kPcxLongestRun = 63;

// Appends the run-length form of one plane row: runs of up to 63 equal bytes as 192 + count
// and the byte; a single byte below 192 stands for itself.
void AppendRunLength(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);

// The header of a picture of the screen rectangle (absolute, inclusive, already on the
// screen), with the palette the video hardware shows now.
std::array<std::uint8_t, kPcxHeaderBytes> PcxHeader(int x1, int y1, int x2, int y2);

// Saves the screen rectangle of the draw page as a 16-colour picture, the rows widened to
// whole plane bytes. A rectangle partly off the screen is cut to it. False, with no file
// written, when nothing of it is on the screen; false when the file cannot be created or
// written in full.
bool WritePcx(const std::string& fileName, int x1, int y1, int x2, int y2);

}  // namespace vdx::output
