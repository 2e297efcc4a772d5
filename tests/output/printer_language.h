#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vdx::output {

// Readers of the two printer languages, for checking what a hardcopy job sends. Each takes
// one job from the front of a stream and reports where it ended.

// Dots printed, row by row; a dot row may be longer or shorter than others.
using DotRows = std::vector<std::vector<bool>>;

struct DecodedJob {
  std::string error;  // empty when the job was read as the language has it
  std::size_t end = 0;
  int resolution = 0;  // raster jobs
  DotRows dots;
  std::vector<std::vector<std::uint8_t>> rasterBytes;  // raster jobs: the data of each row
  int passes = 0;                                      // bit-image jobs
  std::vector<int> columnCounts;                       // bit-image jobs, per pass
};

class StreamReader {
 public:
  StreamReader(std::string_view stream, std::size_t at) : s_(stream), at_(at) {}
  bool Take(std::string_view expected) {
    if (s_.substr(at_, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }
  bool Number(int& value) {
    const std::size_t start = at_;
    value = 0;
    while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9')
      value = value * 10 + (s_[at_++] - '0');
    return at_ > start;
  }
  bool Byte(std::uint8_t& value) {
    if (at_ >= s_.size()) return false;
    value = static_cast<std::uint8_t>(s_[at_++]);
    return true;
  }
  std::size_t At() const { return at_; }

 private:
  std::string_view s_;
  std::size_t at_;
};

// PCL raster graphics: ESC*t#R, ESC*r0A, rows of ESC*b#W and their bytes, ESC*rB, form feed.
// Blanks between commands are skipped.
inline DecodedJob DecodePclRaster(std::string_view stream, std::size_t at = 0) {
  DecodedJob job;
  StreamReader in(stream, at);
  if (!in.Take("\x1b*t") || !in.Number(job.resolution) || !in.Take("R")) {
    job.error = "no raster resolution";
    return job;
  }
  if (!in.Take("\x1b*r0A")) {
    job.error = "no raster start";
    return job;
  }
  while (true) {
    while (in.Take(" ")) {
    }
    if (in.Take("\x1b*rB")) break;
    int count = 0;
    if (!in.Take("\x1b*b") || !in.Number(count) || !in.Take("W")) {
      job.error = "raster row expected at " + std::to_string(in.At());
      return job;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    std::vector<bool> row;
    for (auto& b : bytes) {
      if (!in.Byte(b)) {
        job.error = "raster row cut short";
        return job;
      }
      for (int bit = 7; bit >= 0; --bit) row.push_back((b >> bit) & 1);
    }
    job.rasterBytes.push_back(bytes);
    job.dots.push_back(row);
  }
  if (!in.Take("\f")) job.error = "no form feed";
  job.end = in.At();
  return job;
}

// ESC/P bit images: ESC 3 24 (line spacing), then passes of the graphics command, the column
// count (low byte first), needles / 8 bytes per column (needle 0 in bit 7 of the first), and
// CR LF. Pass p, needle j is dot row p * needles + j.
inline DecodedJob DecodeEscPBitImage(std::string_view stream, int needles, std::size_t at = 0) {
  const std::string_view command = needles == 24 ? "\x1b*\x27" : "\x1bZ";
  DecodedJob job;
  StreamReader in(stream, at);
  if (!in.Take("\x1b\x33\x18")) {
    job.error = "no line spacing";
    return job;
  }
  while (in.Take(command)) {
    std::uint8_t low = 0, high = 0;
    if (!in.Byte(low) || !in.Byte(high)) {
      job.error = "column count cut short";
      return job;
    }
    const int columns = low + 256 * high;
    job.columnCounts.push_back(columns);
    DotRows rows(static_cast<std::size_t>(needles), std::vector<bool>(columns));
    for (int c = 0; c < columns; ++c) {
      for (int k = 0; k < needles / 8; ++k) {
        std::uint8_t b = 0;
        if (!in.Byte(b)) {
          job.error = "columns cut short";
          return job;
        }
        for (int bit = 0; bit < 8; ++bit) rows[k * 8 + bit][c] = (b >> (7 - bit)) & 1;
      }
    }
    if (!in.Take("\r\n")) {
      job.error = "no line end after pass " + std::to_string(job.passes);
      return job;
    }
    job.dots.insert(job.dots.end(), rows.begin(), rows.end());
    ++job.passes;
  }
  job.end = in.At();
  return job;
}

}  // namespace vdx::output
