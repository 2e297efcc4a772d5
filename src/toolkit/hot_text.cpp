#include "hot_text.h"

namespace vdx::toolkit {

HotTextLayout ParseHotText(std::string_view text) {
  HotTextLayout layout;
  bool hot = false;
  std::size_t i = 0;
  // Each step takes at most one "{", then at most one "}", then draws the next character.
  while (i < text.size()) {
    if (text[i] == '{') {
      hot = true;
      if (++i == text.size()) break;
    }
    if (text[i] == '}') {
      hot = false;
      if (++i == text.size()) break;
    }
    layout.glyphs.push_back({text[i], hot});
    ++i;
  }
  layout.ends_hot = hot;
  return layout;
}

int HotTextWidth(std::string_view text) {
  const int width = 8 * static_cast<int>(text.size());
  return text.find('{') == std::string_view::npos ? width : width - 16;
}

}  // namespace vdx::toolkit
