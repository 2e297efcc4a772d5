#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Readers of PDF files through poppler's and qpdf's tools, for checking what a printed
// page shows.
namespace vdx::pdf_tools {

// The standard output of a shell command; nullopt when it failed.
inline std::optional<std::string> CommandOutput(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

inline bool PassesQpdfCheck(const std::string& file) {
  return CommandOutput("qpdf --check '" + file + "' >/dev/null 2>&1").has_value();
}

// The text as the printer's 10 characters an inch lay it out, columns counted from the
// printable area's left edge; each page ends with a form feed.
inline std::string PrintedText(const std::string& file) {
  return CommandOutput("pdftotext -fixed 7.2 -x 9 -y 0 -W 600 -H 842 '" + file + "' -")
      .value_or("(pdftotext failed)");
}

// Ink as dots: rows of the page's pixels at the resolution, true for black.
using Pixels = std::vector<std::vector<bool>>;

// The page at dpiX x dpiY dots an inch, without smoothing, cut to its inked box.
inline Pixels InkedBox(const std::string& file, int dpiX, int dpiY, int page = 1) {
  const std::string pbm = file + ".pbm";
  const std::string command = "pdftoppm -mono -aa no -aaVector no -singlefile -f " +
                              std::to_string(page) + " -l " + std::to_string(page) + " -rx " +
                              std::to_string(dpiX) + " -ry " + std::to_string(dpiY) + " '" + file +
                              "' >'" + pbm + "'";
  if (!CommandOutput(command)) return {};
  std::ifstream in(pbm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0;
  in >> magic >> width >> height;
  in.get();
  const std::vector<char> data{std::istreambuf_iterator<char>(in), {}};
  const int bytesPerRow = (width + 7) / 8;
  if (magic != "P4" || data.size() < static_cast<std::size_t>(bytesPerRow) * height) return {};
  auto ink = [&](int x, int y) {
    return (data[static_cast<std::size_t>(y) * bytesPerRow + x / 8] >> (7 - x % 8)) & 1;
  };
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (ink(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  Pixels box;
  for (int y = top; y <= bottom; ++y) {
    box.emplace_back();
    for (int x = left; x <= right; ++x) box.back().push_back(ink(x, y));
  }
  return box;
}

// Dot rows cut to their inked box, rows padded with blank dots to one width.
inline Pixels InkedBox(const std::vector<std::vector<bool>>& rows) {
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.size());
  int left = static_cast<int>(width), right = -1, top = -1, bottom = -1;
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      if (rows[y][x]) {
        left = std::min(left, static_cast<int>(x));
        right = std::max(right, static_cast<int>(x));
        if (top < 0) top = static_cast<int>(y);
        bottom = static_cast<int>(y);
      }
  Pixels box;
  for (int y = top; y >= 0 && y <= bottom; ++y) {
    box.emplace_back();
    for (int x = left; x <= right; ++x) {
      const auto& row = rows[static_cast<std::size_t>(y)];
      box.back().push_back(static_cast<std::size_t>(x) < row.size() &&
                           row[static_cast<std::size_t>(x)]);
    }
  }
  return box;
}

// A page's pixels as 0xRRGGBB, row by row.
struct ColourPage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height
               ? rgb[static_cast<std::size_t>(y) * width + x]
               : 0xFFFFFF;
  }
};

// The first page at dpi dots an inch, without smoothing.
inline ColourPage RenderedPage(const std::string& file, int dpi) {
  const std::string ppm = file + ".ppm";
  if (!CommandOutput("pdftoppm -aa no -aaVector no -singlefile -f 1 -l 1 -r " +
                     std::to_string(dpi) + " '" + file + "' >'" + ppm + "'"))
    return {};
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int most = 0;
  ColourPage page;
  in >> magic >> page.width >> page.height >> most;
  in.get();
  const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), {}};
  if (magic != "P6" || most != 255 || data.size() < 3u * page.width * page.height) return {};
  for (std::size_t i = 0; i < static_cast<std::size_t>(page.width) * page.height; ++i)
    page.rgb.push_back(std::uint32_t{data[3 * i]} << 16 | std::uint32_t{data[3 * i + 1]} << 8 |
                       data[3 * i + 2]);
  return page;
}

}  // namespace vdx::pdf_tools
