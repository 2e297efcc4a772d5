// Any bytes as an editor text file (the first two choose the grid's rows and width): it
// loads, and saved and loaded again it keeps its rows; saving it once more gives the same
// file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scratch.h"
#include "toolkit/application.h"
#include "toolkit/editor.h"
#include "toolkit/toolkit_state.h"

namespace tk = vdx::toolkit;

namespace {

// The grid's rows without their trailing blanks (never written, blank or fill).
std::vector<std::string> Rows(const tk::Editor& editor) {
  std::vector<std::string> rows;
  for (int r = 0; r < editor.MaxRows; ++r) {
    const auto start = editor.Cells.begin() + r * editor.LineWidth;
    std::string row(start, start + editor.LineWidth);
    while (!row.empty() && (row.back() == 0 || row.back() == ' ' || row.back() == '\xFF'))
      row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = tk::StartToolkit("");
  if (!started) std::abort();
  if (size < 2) return 0;
  const int rows = 1 + data[0] % 32;
  const int width = 1 + data[1];
  const std::string file = vdx::fuzz::WriteScratch("text.txt", data + 2, size - 2);
  const std::string once = (vdx::fuzz::ScratchFolder() / "once.txt").string();
  const std::string twice = (vdx::fuzz::ScratchFolder() / "twice.txt").string();
  tk::Editor editor(10, 10, 300, 200, 0, 7, rows, width, 0, 0);
  editor.LoadFile(file);
  const auto loaded = Rows(editor);
  if (editor.SaveFile(once) != 0) std::abort();
  editor.LoadFile(once);
  if (Rows(editor) != loaded) std::abort();
  if (editor.SaveFile(twice) != 0 || Contents(twice) != Contents(once)) std::abort();
  return 0;
}
