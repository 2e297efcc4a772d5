/*
 * Builds and checks file names as plain bytes, each function working on its own copy and never
 * touching the disk.
 */
#include "output/file_names.h"

#include <algorithm>

namespace vdx::output {

std::string CompleteFileName(std::string_view path, std::string_view extension) {
  std::string completed(path);
  const std::size_t nameStart =
      completed.rfind('/') == std::string::npos ? 0 : completed.rfind('/') + 1;
  std::transform(completed.begin() + static_cast<std::ptrdiff_t>(nameStart), completed.end(),
                 completed.begin() + static_cast<std::ptrdiff_t>(nameStart), [](char c) {
                   return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
                 });
  // A dot in a folder name does not count: "/a.b/plot" with ".DAT" becomes "/a.b/PLOT.DAT".
  const std::size_t dot = completed.rfind('.');
  if (dot != std::string::npos && dot >= nameStart) completed.erase(dot);
  return completed + std::string(extension);
}

std::string WithoutBlanks(std::string_view text) {
  std::string kept(text);
  // Where char is signed, byte 255 reads as -1 and would not match without the cast.
  std::erase_if(kept, [](char c) { return c == ' ' || static_cast<unsigned char>(c) == 255; });
  return kept;
}

}  // namespace vdx::output
