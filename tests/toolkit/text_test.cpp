#include <gtest/gtest.h>

#include "toolkit/hot_text.h"
#include "toolkit/text_trim.h"

namespace vdx::toolkit {
namespace {

// Each glyph as its character, hot ones in upper case brackets: "[O]K".
std::string Show(const HotTextLayout& layout) {
  std::string shown;
  for (const HotGlyph& glyph : layout.glyphs) {
    shown += glyph.hot ? std::string("[") + glyph.character + "]" : std::string(1, glyph.character);
  }
  return shown + (layout.ends_hot ? " (hot)" : "");
}

TEST(HotTextTest, BracesMarkTheHotLetters) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"{O}K", "[O]K"},      {"G{r}aph zeichnen", "G[r]aph zeichnen"},
      {"{{", "[{] (hot)"},    // the second "{" is drawn
      {"{{}x", "[{]x"},       // then a "}" still switches back
      {"{}x", "x"},           // "}" right after "{"
      {"a}}b", "a}b"},        // one "}" a step; the next is drawn
      {"a{b", "a[b] (hot)"},  // no "}": the hot colour stays
      {"ab{", "ab (hot)"},    // nothing is drawn past the end
      {"ab}", "ab"},         {"", ""},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Show(ParseHotText(text)), shown) << text;
}

TEST(HotTextTest, WidthCountsEightPerCharacterLessSixteenForAMark) {
  EXPECT_EQ(HotTextWidth("Abbruch"), 56);
  EXPECT_EQ(HotTextWidth("{O}k"), 16);
  EXPECT_EQ(HotTextWidth(""), 0);
}

TEST(TrimRowTest, RemovesTrailingBlanksAndCharacter255KeepingTheFirst) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"abc  ", "abc"}, {"a b\xFF \xFF", "a b"}, {"   ", " "}, {"\xFF\xFF", "\xFF"}, {" x", " x"},
      {"", ""},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimRow(text), trimmed) << text;
}

}  // namespace
}  // namespace vdx::toolkit
