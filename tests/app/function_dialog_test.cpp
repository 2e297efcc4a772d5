/*
 * Tests the dialog that asks which function to draw by calling its CommandHook directly, with the
 * command in the toolkit event. The curve choice and the coordinates of the integral point are
 * globals in plot that the dialog writes, so SetUp and TearDown reset the choice around each test.
 */
#include "app/dialogs/function_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "formula/state.h"
#include "platform/services.h"
#include "plot/curve_choice.h"
#include "toolkit/application.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {
namespace {

namespace tk = toolkit;

class WhichFunctionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetServices();
    tk::ResetToolkitState();
    ASSERT_TRUE(tk::StartToolkit(""));
    plot::ResetCurveChoice();
    dialog = MakeWhichFunctionDialog();
  }
  void TearDown() override {
    // The dialog has to go before the toolkit it was made under is stopped, the reverse of the
    // order in SetUp.
    dialog.reset();
    tk::StopToolkit();
    plot::ResetCurveChoice();
    formula::MathError = false;
  }

  void Command(std::uint16_t command) {
    tk::Event().Command = command;
    dialog->CommandHook();
  }
  void Type(std::uint16_t field, const std::string& text) {
    dialog->SetDataOf(field, text);
    Command(field);
  }
  std::uint16_t Chosen() {
    tk::DataRecord record;
    dialog->GetDataOf(which::kChoice, record);
    return std::get<std::uint16_t>(record);
  }

  std::unique_ptr<FunctionDialog> dialog;
};

TEST_F(WhichFunctionTest, FocusOrderAndTheChoiceFoundFirst) {
  std::vector<std::uint16_t> visited;
  dialog->SelectItem(0, false);
  tk::Event().KeyCode = 9;  // as a Tab key moves it
  for (int n = 0; n < 5; ++n) {
    // Recorded before the focus moves, so the sequence starts with item 0.
    visited.push_back(dialog->CurrentItem()->CommandNo);
    dialog->FocusNext();
  }
  EXPECT_EQ(visited, (std::vector<std::uint16_t>{1, 12, 13, 10, 11}));
  EXPECT_NE(dynamic_cast<tk::RadioGroup*>(dialog->FindByCommand(which::kChoice)), nullptr);
  EXPECT_EQ(dialog->Title, "Welche Funktion zeichnen ?");
  EXPECT_FALSE(dialog->Flags & tk::window_flag::kClose);
}

TEST_F(WhichFunctionTest, TheChoiceSetsTheCurveAndCancelResetsIt) {
  // Item 6 of the group stands for curve 5, one lower.
  dialog->SetDataOf(which::kChoice, std::uint16_t{6});
  Command(which::kChoice);
  EXPECT_EQ(plot::WhichFunction, 5);
  Command(which::kCancel);
  EXPECT_EQ(plot::WhichFunction, which::kCancelled);
  EXPECT_EQ(Chosen(), which::kFirstItem);
  EXPECT_TRUE(tk::Event().EndModal);
}

// Input is evaluated as a formula, so 2*pi gives 6.2831853. Unknown text, the logarithm of -1, the
// number 1e10 and 255 open brackets must each leave that value in place.
TEST_F(WhichFunctionTest, PointFieldsTakeFormulasAndKeepTheirPointOnError) {
  Type(which::kPointX, "2*pi");
  EXPECT_NEAR(plot::IntegralPointX.Value(), 6.2831853, 1e-6);
  Type(which::kPointY, "-1.5");
  EXPECT_NEAR(plot::IntegralPointY.Value(), -1.5, 1e-9);
  for (const std::string& bad :
       std::vector<std::string>{"abc", "ln(0-1)", "1e10", std::string(255, '(')}) {
    Type(which::kPointX, bad);
    EXPECT_NEAR(plot::IntegralPointX.Value(), 6.2831853, 1e-6) << bad;
    EXPECT_FALSE(formula::MathError) << "the hook shows and clears its error";
  }
}

}  // namespace
}  // namespace vdx::app
