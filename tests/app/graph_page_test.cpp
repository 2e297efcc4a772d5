/*
 * Checks the focus order and the plot's place on the graph page, and separately ReadDecimal, which
 * returns an empty optional for text it refuses.
 */
#include <gtest/gtest.h>

#include <optional>

#include "page_fixture.h"

namespace vdx::app {
namespace {

TEST_F(PageTest, GraphPageHoldsThePlotFirstAndThePointEntryLast) {
  const std::vector<std::uint16_t> expected = {1000, 104, 227, 234, 235, 236, 237};
  EXPECT_EQ(FocusRound(page::kGraph), expected);
  EXPECT_EQ((std::array{plot->X1, plot->Y1, plot->X2, plot->Y2}), (std::array{16, 36, 606, 426}));
}

TEST(ReadDecimal, TakesPlainNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // "2*3" and "pi" are refused although formula fields elsewhere take such text. "1e" lacks the
  // exponent's digits, and 1e999 is too large for a double.
  const Case cases[] = {
      {"1e3", 1000},
      {"1E3", 1000},
      {"-2.5", -2.5},
      {" 7 ", 7},
      {".5", 0.5},
      {"3.", 3},
      {"+4e-1", 0.4},
      {"2*3", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"abc", std::nullopt},
      {"1e", std::nullopt},
      {".", std::nullopt},
      {"1,5", std::nullopt},
      {"inf", std::nullopt},
      {"0x10", std::nullopt},
      {"1e999", std::nullopt},
      {"pi", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto read = ReadDecimal(c.text);
    // The assertion ends the test on a mismatch, so c.value surely holds a number when it is
    // dereferenced below.
    ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
    if (read) {
      EXPECT_NEAR(read->Value(), *c.value, 1e-9) << c.text;
    }
  }
}

}  // namespace
}  // namespace vdx::app
