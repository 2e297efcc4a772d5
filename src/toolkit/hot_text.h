#pragma once

#include <string_view>
#include <vector>

namespace vdx::toolkit {

// A control text with hotkey marks: "{" switches to the hot colour, a "}" at the next place
// switches back; neither is drawn, except a "{" right after a "{".
struct HotGlyph {
  char character;
  bool hot;
  bool operator==(const HotGlyph&) const = default;
};

struct HotTextLayout {
  std::vector<HotGlyph> glyphs;
  bool ends_hot = false;  // a "{" without "}" leaves the hot colour current
};

HotTextLayout ParseHotText(std::string_view text);

// The width the views reserve: 8 per character, 16 less for a text with a "{".
int HotTextWidth(std::string_view text);

}  // namespace vdx::toolkit
