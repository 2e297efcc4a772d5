#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace vdx::platform {
namespace {

TEST(Codepage, GermanLettersAndSymbolsMapBothWays) {
  const std::string cp437 = Utf8ToCp437("äöüÄÖÜß±■°");
  EXPECT_EQ(cp437, "\x84\x94\x81\x8E\x99\x9A\xE1\xF1\xFE\xF8");
  EXPECT_EQ(Cp437ToUtf8(cp437), "äöüÄÖÜß±■°");
  EXPECT_EQ(Utf8ToCp437("▲▼◄►"), "\x1E\x1F\x11\x10");
  EXPECT_EQ(Cp437ToUtf8("\r\n\t"), "\r\n\t");
  // Coming back to the same byte for all 256 values means that no two bytes share a Unicode
  // character.
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  }
}

TEST(Codepage, UnknownAndMalformedInputIsDropped) {
  EXPECT_EQ(Utf8ToCp437("a€b"), "ab");
  EXPECT_EQ(Utf8ToCp437("a\xC3"), "a");
  EXPECT_EQ(Utf8ToCp437("\xFF\x80z"), "z");
  // Shown or typed, each lost character and each malformed byte leaves a mark.
  EXPECT_EQ(Utf8ToCp437Shown("\xE2\x82\xACuro \xC3\xA4"), "?uro \x84");
  EXPECT_EQ(Utf8ToCp437Shown("a\xC3"), "a?");
  EXPECT_EQ(Utf8ToCp437Shown("\xFF\x80z"), "??z");
  // ... or refused where nothing may be lost.
  for (const char* lossy : {"a€b", "a\xC3", "\xFF\x80z"})
    EXPECT_EQ(Utf8ToCp437Exactly(lossy), std::nullopt);
  EXPECT_EQ(Utf8ToCp437Exactly("Maß ±1"),
            "Ma\xE1 \xF1"
            "1");
}

TEST(Codepage, Utf8TextNeedsWellFormedNonAsciiCharacters) {
  struct Case {
    const char* text;
    bool utf8;
  };
  // Plain ASCII counts as false because it reads the same either way. C0 B6 would be a two-byte
  // form of the digit 6, and one broken character spoils an otherwise valid text.
  const Case cases[] = {
      {"Gr\xC3\xB6\xC3\x9F"
       "e",
       true},  // "Größe"
      {"plain ascii", false},
      {"Gr\x94\xE1"
       "e",
       false},                          // the same word in code page 437
      {"\xC0\xB6", false},              // overlong
      {"\xED\xA0\x80", false},          // a surrogate
      {"ok \xE2\x96\xA0 \xC3", false},  // cut short at the end
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8Text(c.text), c.utf8) << c.text;
}

}  // namespace
}  // namespace vdx::platform
