/*
 * Checks the table that maps command numbers to handlers, first as plain data and through
 * FindHandler, then by sending commands through a running program. The number lists here are
 * written out by hand, so a command that gains or loses a handler needs a change in them too.
 */
#include "app/command_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/page_commands.h"
#include "app/program_fixture.h"

namespace vdx::app {
namespace {

TEST(CommandTable, RowsAscendWithoutOverlapAndEachHasACase) {
  std::uint16_t last = 0;
  for (const CommandRow& row : CommandTable()) {
    EXPECT_LE(row.first, row.last);
    // Comparing with the end of the previous row rules out wrong order, overlap and duplicates at
    // once. As last starts at 0, a row for command 0 fails too.
    EXPECT_GT(row.first, last) << row.first;
    EXPECT_NE(row.handler, nullptr) << row.first;
    last = row.last;
  }
}

TEST(CommandTable, EveryCommandOfThePagesHasACaseAndTheTabsHaveNone) {
  std::vector<std::uint16_t> withCase = {
      104, 105, 127, 137, 138, 139, 140, 142, 143, 144, 147, 159, 166, 171, 172, 173, 174, 200, 202,
      203, 204, 205, 215, 219, 221, 222, 227, 228, 229, 230, 231, 234, 235, 236, 237, 238, 239};
  for (std::uint16_t c = 106; c <= 126; ++c) withCase.push_back(c);
  for (std::uint16_t c = 128; c <= 136; ++c) withCase.push_back(c);
  for (std::uint16_t c = 150; c <= 152; ++c) withCase.push_back(c);
  for (std::uint16_t c = 154; c <= 158; ++c) withCase.push_back(c);
  for (std::uint16_t c : withCase) EXPECT_NE(FindHandler(c), nullptr) << c;
  for (int c : {0, 1, 100, 101, 102, 103, 141, 153, 220, 1000, 2000, 10002, 10100})
    EXPECT_EQ(FindHandler(static_cast<std::uint16_t>(c)), nullptr) << c;
}

TEST(CommandTable, TheCasesShareRowsWhereThePagesSayTheyDo) {
  EXPECT_EQ(FindHandler(106), FindHandler(109));
  EXPECT_EQ(FindHandler(110), FindHandler(136));
  EXPECT_EQ(FindHandler(142), FindHandler(143));
  EXPECT_EQ(FindHandler(154), FindHandler(158));
  EXPECT_NE(FindHandler(105), FindHandler(110));
  EXPECT_EQ(FindHandler(173), &EndProgram);
  EXPECT_EQ(FindHandler(142), &OnDrawGraph);
}

// The command is consumed and the flags are clear after every command, with or without a
// case.
TEST_F(ProgramTest, EveryCommandIsConsumedAndLeavesTheFlagsClear) {
  Start("");
  // The test above expects no handler for 0, 1, 102 and 153, so these take the path on which
  // nothing is found and the command must still be cleared.
  for (int c : {0, 1, 102, 153, 5000}) {
    toolkit::Event().Command = static_cast<std::uint16_t>(c);
    app->HandleCommand();
    EXPECT_EQ(toolkit::Event().Command, 0) << c;
    EXPECT_FALSE(toolkit::Event().DrawNow) << c;
    EXPECT_FALSE(formula::MathError) << c;
  }
}

}  // namespace
}  // namespace vdx::app
