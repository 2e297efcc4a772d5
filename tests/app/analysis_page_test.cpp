/*
 * Checks which controls of the analysis page take the focus, which lines can be edited and what
 * the page holds at the start.
 */
#include <gtest/gtest.h>

#include "page_fixture.h"
#include "toolkit/editor.h"

namespace vdx::app {
namespace {

TEST_F(PageTest, AnalysisFocusSkipsTheShownOnlyLines) {
  // The numbers 160 to 163 are left out here because the next test expects those lines not to be
  // editable.
  const std::vector<std::uint16_t> expected =
      Joined({Span(150, 153), Span(154, 159), {164, 165, 167}});
  EXPECT_EQ(FocusRound(page::kAnalysis), expected);
}

TEST_F(PageTest, AnalysisLinesAreShownOnlyAndSettingsStart) {
  for (std::uint16_t c : std::initializer_list<std::uint16_t>{147, 148, 149, 160, 161, 162, 163}) {
    auto* line = FindOnPage<toolkit::Editor>(*notebook, page::kAnalysis, c);
    ASSERT_NE(line, nullptr) << c;
    EXPECT_EQ(line->Editable, 0) << c;
  }
  for (std::uint16_t c : std::initializer_list<std::uint16_t>{150, 151, 152})
    EXPECT_EQ(FindOnPage<toolkit::Editor>(*notebook, page::kAnalysis, c)->Editable, 1) << c;
  EXPECT_EQ(FieldText(*notebook, page::kAnalysis, 150), "-10");
  EXPECT_EQ(FieldText(*notebook, page::kAnalysis, 151), "10");
  EXPECT_EQ(FieldText(*notebook, page::kAnalysis, 152), "0.1");
  toolkit::DataRecord chosen;
  notebook->GetDataOfPage(page::kAnalysis, 167, chosen);
  // A record compares its type as well as its value, so the number must be a std::uint16_t.
  EXPECT_EQ(chosen, toolkit::DataRecord(std::uint16_t{168}));
  EXPECT_EQ(notebook->FindPage(page::kAnalysis)->Children().Count(), 37);
}

}  // namespace
}  // namespace vdx::app
