/*
 * Cuts trailing blanks from a row; a row of only blanks keeps one, and an empty row stays empty.
 */
#include "text_trim.h"

namespace vdx::toolkit {

std::string TrimRow(std::string_view text) {
  std::size_t keep = text.size();
  while (keep > 1 && (text[keep - 1] == ' ' || static_cast<unsigned char>(text[keep - 1]) == 255)) {
    --keep;
  }
  return std::string(text.substr(0, keep));
}

}  // namespace vdx::toolkit
