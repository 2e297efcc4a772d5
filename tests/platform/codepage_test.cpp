#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace vdx::platform {
namespace {

TEST(Codepage, GermanLettersAndSymbolsMapBothWays) {
  const std::string cp437 = Utf8ToCp437("äöüÄÖÜß±■°");
  EXPECT_EQ(cp437, "\x84\x94\x81\x8E\x99\x9A\xE1\xF1\xFE\xF8");
  EXPECT_EQ(Cp437ToUtf8(cp437), "äöüÄÖÜß±■°");
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  }
}

TEST(Codepage, UnknownAndMalformedInputIsDropped) {
  EXPECT_EQ(Utf8ToCp437("a€b"), "ab");
  EXPECT_EQ(Utf8ToCp437("a\xC3"), "a");
  EXPECT_EQ(Utf8ToCp437("\xFF\x80z"), "z");
}

}  // namespace
}  // namespace vdx::platform
