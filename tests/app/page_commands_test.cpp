/*
 * Runs the commands of the pages through the whole program and checks what they leave in fields,
 * lists, boxes and the plot. A test starts the program with a key script, writes texts into
 * fields, then puts a command number into the toolkit's event and lets the program handle it.
 * Dialogs and error boxes opened on the way take their keys from the script, so a box is
 * recognised by the key that is gone afterwards. A script must therefore hold exactly the keys
 * that the expected dialogs and boxes take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/analysis_page.h"
#include "app/dialogs/function_dialog.h"
#include "app/graph_page.h"
#include "app/input_page.h"
#include "app/program_fixture.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "plot/curve_choice.h"
#include "plot/plot_view.h"
#include "plot/report.h"
#include "toolkit/combo_box.h"
#include "toolkit/editor.h"
#include "toolkit/scroll.h"

namespace vdx::app {
namespace {

namespace tk = toolkit;

// The commands of the pages run through the program's frame; the script holds the keys the
// dialogs and boxes they open will read, an "Enter" at the end closes an error box.
class PageCommandTest : public ProgramTest {
 protected:
  void Run(std::uint16_t command) {
    tk::Event().Command = command;
    app->HandleCommand();
  }
  void Set(std::uint16_t page, std::uint16_t command, const std::string& text) {
    SetFieldText(app->Notebook(), page, command, text);
  }
  // The error box took the script's Enter: once the script's time has passed, no key waits.
  static bool ErrorShown() {
    // The answer means something only while the script still holds a key for the box: after an
    // empty script no key waits either, and the result is true. A waiting key stays in place, so a
    // test can first check that no box came and then use the same Enter for a real error.
    platform::WaitMs(1000);
    return !platform::KeyWaiting();
  }
  std::vector<std::string> History(std::uint16_t page, std::uint16_t command) {
    std::vector<std::string> texts;
    auto* combo = FindOnPage<tk::ComboBox>(app->Notebook(), page, command);
    for (auto* node = combo->DropList->FirstNode.get(); node; node = node->Next.get())
      texts.push_back(node->Text);
    return texts;
  }
  plot::PlotView& Plot() { return app->Plot(); }
  // x^2-4 compiled and chosen on the analysis page; its zeros in the result list.
  tk::ListBox* ZerosOfXSquaredMinus4() {
    // Compiling has to come first, since 147 names the function by its stored upper-case text. The
    // zeros are -2 and 2, so callers expect two entries. The list belongs to the program, and the
    // pointer must not be used after ShutdownProgram.
    Set(page::kInput, 105, "x^2-4");
    Run(202);
    Set(page::kAnalysis, 147, "X^2-4");
    Run(154);
    return FindOnPage<tk::ListBox>(app->Notebook(), page::kAnalysis, 153);
  }
};

TEST_F(PageCommandTest, AConfirmedCornerIsCopiedIntoTheCompleteColumns) {
  Start("key Enter\n");
  Set(page::kInput, 106, "-5");
  Run(106);
  // Corner 106 goes to the fields 4, 10 and 16 numbers higher. The text is copied and not its
  // value, as 2*pi shows further down.
  EXPECT_EQ(Text(page::kInput, 110), "-5");
  EXPECT_EQ(Text(page::kInput, 116), "-5");
  EXPECT_EQ(Text(page::kInput, 122), "-5");
  // Box 139 governs the column 116 to 119, so 119 keeps its 10 while 113 and 125 follow corner
  // 109.
  SetBoxChecked(app->Notebook(), page::kInput, 139, false);
  Set(page::kInput, 109, "2*pi");
  Run(109);
  EXPECT_EQ(Text(page::kInput, 113), "2*pi");
  EXPECT_EQ(Text(page::kInput, 119), "10");
  EXPECT_EQ(Text(page::kInput, 125), "2*pi");
  EXPECT_FALSE(ErrorShown());
  // A corner that does not evaluate is not copied: 111 still shows -10. The Enter is still there
  // for this box because the commands before it opened none.
  Set(page::kInput, 107, "abc");
  Run(107);
  EXPECT_TRUE(ErrorShown());
  EXPECT_EQ(Text(page::kInput, 107), "abc");
  EXPECT_EQ(Text(page::kInput, 111), "-10");
}

// A field holds as much of a text as fits it (30 characters, the function 255).
TEST_F(PageCommandTest, EveryFieldRefusesWhatDoesNotEvaluateAndKeepsIt) {
  // 255 characters in all, exactly the length of the function field. The parenthesis is never
  // closed, so the text stays invalid wherever a shorter field cuts it.
  const std::string junk = "(" + std::string(254, 'x');
  for (int command = 105; command <= 136; ++command) {
    // 127 is a check box and holds no text.
    if (command == 127) continue;
    Start("key Enter\n");
    const auto c = static_cast<std::uint16_t>(command);
    Set(page::kInput, c, junk);
    Run(c);
    EXPECT_TRUE(ErrorShown()) << command;
    EXPECT_EQ(Text(page::kInput, c), junk.substr(0, command == 105 ? 255 : 30)) << command;
    // Each pass uses up the only Enter, so the next field needs a fresh program with a fresh
    // script.
    ShutdownProgram(std::move(app));
  }
  const std::pair<std::uint16_t, std::uint16_t> others[] = {{page::kAnalysis, 150},
                                                            {page::kAnalysis, 151},
                                                            {page::kAnalysis, 152},
                                                            {page::kGraph, 234},
                                                            {page::kGraph, 235}};
  for (const auto& [onPage, command] : others) {
    Start("key Enter\n");
    Set(onPage, command, junk);
    Run(command);
    EXPECT_TRUE(ErrorShown()) << command;
    // Numbers above 200 are the point fields 234 and 235, which hold 19 characters.
    EXPECT_EQ(Text(onPage, command), junk.substr(0, command > 200 ? 19 : 30)) << command;
    ShutdownProgram(std::move(app));
  }
}

TEST_F(PageCommandTest, CancellingTheCurveDialogDrawsNothingButKeepsRangesAndHistory) {
  // The first dialog gets Alt+3 and is cancelled with Alt+A, the second is confirmed at once with
  // Alt+O. WhichFunction is 1 after both, so the choice made before cancelling is neither taken
  // nor carried over.
  Start("wait 200\nkey Alt+3\nkey Alt+A\nwait 200\nkey Alt+O\n");
  Set(page::kInput, 105, "SIN( X )");
  Set(page::kInput, 108, "5");
  const int beside = Pixel(100, 220);  // where the dialog's buttons lie in screen terms
  Run(142);
  EXPECT_EQ(Pixel(100, 220), beside) << "no button drawn outside the closed dialog";
  EXPECT_EQ(plot::WhichFunction, 1);
  EXPECT_EQ(app->Notebook().ShownPage(), app->Notebook().FindPage(page::kInput));
  // Command 108 was never run, so the 5 can only have reached the plot by 142 reading the field
  // before the dialog was answered.
  EXPECT_EQ(Plot().Coords().maxx, 5.0);
  plot::RangeRecord labels;
  Plot().GetLabelsRange(labels);
  EXPECT_EQ(labels.maxx, 10.0) << "the columns follow only on confirmation";
  EXPECT_EQ(History(page::kInput, 105), std::vector<std::string>{"SIN(X)"});
  EXPECT_EQ(History(page::kAnalysis, 147), std::vector<std::string>{"SIN(X)"});
  EXPECT_EQ(Text(page::kInput, 105), "SIN( X )");
  Set(page::kInput, 105, "sin(x)");
  Run(142);
  EXPECT_EQ(plot::WhichFunction, 1) << "the dialog starts again with f(x)";
  EXPECT_EQ(app->Notebook().ShownPage(), app->Notebook().FindPage(page::kGraph));
  // The history holds the normalised text: "SIN( X )" and "sin(x)" both become SIN(X), and the
  // second run adds no further entry.
  EXPECT_EQ(History(page::kInput, 105), std::vector<std::string>{"SIN(X)"});
}

// A system without width or height has no picture: the drawing is refused before anything
// changes, the picture itself included.
TEST_F(PageCommandTest, AnEmptyCoordinateSystemIsRefusedAndChangesNothing) {
  const std::pair<std::uint16_t, std::uint16_t> equal[] = {{106, 108}, {107, 109}};
  for (const auto& [min, max] : equal) {
    Start("key Enter\n");
    Set(page::kInput, 105, "x^2");
    Run(202);
    Set(page::kInput, min, "3");
    // 6/2 equals 3 only once it is evaluated, so this also checks that the values are compared and
    // not the texts.
    Set(page::kInput, max, "6/2");
    // Would show up as the left edge of the marks range if the refused command had taken any range
    // over.
    Set(page::kInput, 110, "-5");
    Run(143);
    EXPECT_TRUE(ErrorShown()) << min;
    EXPECT_EQ(Plot().Coords(),
              (plot::RangeRecord{-10.0, -10.0, 10.0, 10.0, Plot().ScaleX(), Plot().ScaleY()}));
    // The three formulas are x^2 and its two derivatives, stored by command 202.
    EXPECT_EQ(Plot().FormulaCount(), 3) << "not a new picture";
    plot::RangeRecord marks;
    Plot().GetMarksRange(marks);
    EXPECT_EQ(marks.minx, -10.0);
    EXPECT_EQ(app->Notebook().ShownPage(), app->Notebook().FindPage(page::kInput));
    ShutdownProgram(std::move(app));
  }
}

// A system typed from right to left is ordered, its label and mark ranges with it.
TEST_F(PageCommandTest, AReversedSystemOrdersItsLabelsAndMarksToo) {
  Start("wait 200\nkey Alt+O\n");
  Set(page::kInput, 105, "x");
  // The pairs are the left and right edges of the system, the labels and the marks. They are
  // written straight into the fields, so each range has to be put in order by 142 itself.
  for (const auto& [field, text] :
       {std::pair{106, "10"}, {108, "-10"}, {116, "10"}, {118, "-10"}, {110, "10"}, {112, "-10"}})
    Set(page::kInput, static_cast<std::uint16_t>(field), text);
  Run(142);
  EXPECT_EQ(Plot().Coords().minx, -10.0);
  plot::RangeRecord labels, marks;
  Plot().GetLabelsRange(labels);
  Plot().GetMarksRange(marks);
  EXPECT_EQ(labels.minx, -10.0);
  EXPECT_EQ(labels.maxx, 10.0);
  EXPECT_EQ(marks.minx, -10.0);
}

TEST_F(PageCommandTest, AWrongFunctionShowsTheBoxWithoutTheDialog) {
  Start("key Enter\n");
  // The multiplication sign is missing. The function is checked before the dialog opens, so the
  // only Enter goes to the error box and no formula is stored.
  Set(page::kInput, 105, "2x");
  Run(142);
  EXPECT_TRUE(ErrorShown());
  EXPECT_TRUE(History(page::kInput, 105).empty()) << "the dialog did not run";
  EXPECT_EQ(Plot().FormulaCount(), 0);
}

TEST_F(PageCommandTest, ANewPictureWithAnEmptyFunctionForgetsCurvesAndPointsSilently) {
  // Alt+O answers the dialog of 142. The Enter must still be waiting at the end, which proves that
  // 143 with an empty function opened no box.
  Start("key Alt+O\nwait 300\nkey Enter\n");
  Run(142);
  Set(page::kGraph, 234, "1e3");
  Set(page::kGraph, 235, "-2");
  Run(236);
  ASSERT_EQ(Plot().Points().size(), 1u);
  EXPECT_EQ(Plot().Points()[0].x, 1000.0);
  Set(page::kInput, 105, "");
  Run(143);
  EXPECT_EQ(Plot().FormulaCount(), 0);
  EXPECT_TRUE(Plot().Points().empty());
  EXPECT_FALSE(ErrorShown());
}

TEST_F(PageCommandTest, PointsTakePlainNumbersOnlyAndInsertKeepsTheOrder) {
  Start("key Enter\n");
  const auto add = [&](const char* x, std::uint16_t command) {
    Set(page::kGraph, 234, x);
    Set(page::kGraph, 235, "1");
    Run(command);
  };
  add("1", 236);
  add("3", 236);
  // 237 puts the 2 between the two points already there, at index 1.
  add("2", 237);
  ASSERT_EQ(Plot().Points().size(), 3u);
  EXPECT_EQ(Plot().Points()[1].x, 2.0);
  // The point fields take no expressions, unlike the corner fields, which accept 2*pi.
  add("2*3", 236);
  EXPECT_TRUE(ErrorShown());
  EXPECT_EQ(Plot().Points().size(), 3u);
}

TEST_F(PageCommandTest, FamilyFieldsAreNotReadWhileFamiliesAreOff) {
  Start("key Alt+O\nwait 300\nkey Enter\n");
  Set(page::kInput, 105, "k*x^2");
  // Would be refused if it were read, but box 137 starts unchecked and the Enter is left over.
  Set(page::kInput, 128, "abc");
  Run(142);
  EXPECT_FALSE(ErrorShown());
}

TEST_F(PageCommandTest, AFailingFamilyFieldKeepsItsLastValueAndTheBoxFollows) {
  Start("key Alt+O\nwait 300\nkey Enter\n");
  Set(page::kInput, 105, "k*x^2");
  SetBoxChecked(app->Notebook(), page::kInput, 137, true);
  Run(137);
  Set(page::kInput, 128, "abc");
  Set(page::kInput, 129, "3");
  Set(page::kInput, 130, "1");
  // The dialog takes Alt+O first and the error box the Enter afterwards. One bad field does not
  // stop the rest: 129 and 130 are still taken over, and the graph page is shown.
  Run(142);
  EXPECT_TRUE(ErrorShown());
  EXPECT_EQ(Plot().Family()[0], 0.0);
  EXPECT_EQ(Plot().Family()[1], 3.0);
  EXPECT_EQ(Plot().Family()[2], 1.0);
  EXPECT_EQ(app->Notebook().ShownPage(), app->Notebook().FindPage(page::kGraph));
}

TEST_F(PageCommandTest, TheColourControlSetsThePlotAndThePanel) {
  Start("");
  app->Notebook().SetDataOfPage(page::kInput, 200, 3.0);
  Run(200);
  EXPECT_EQ(Plot().GraphColour(), 3);
  auto* panel = FindOnPage<tk::Panel>(app->Notebook(), page::kInput, 2000);
  EXPECT_EQ(panel->FillColour, 3);
}

TEST_F(PageCommandTest, CompleteBoxesMakeTheirColumnStaticOrOrdinary) {
  Start("");
  SetBoxChecked(app->Notebook(), page::kInput, 140, false);
  Run(140);
  // 122 to 125 is the column of box 140: clearing the box opens its fields to the focus, checking
  // it makes them static again.
  for (std::uint16_t c = 122; c <= 125; ++c)
    EXPECT_EQ(app->Notebook().FindPage(page::kInput)->FindByCommand(c)->Kind, tk::kSelectable);
  SetBoxChecked(app->Notebook(), page::kInput, 140, true);
  Run(140);
  EXPECT_EQ(app->Notebook().FindPage(page::kInput)->FindByCommand(124)->Kind, tk::kStatic);
  EXPECT_EQ(Text(page::kInput, 124), "10");
}

// The history lists lie on the screen below their lines even while closed: filling them
// must draw nothing, least of all the analysis page's list over the input page.
TEST_F(PageCommandTest, CompilingFillsTheHistoriesWithoutDrawingThem) {
  Start("");
  // Compares 560 by 150 pixels, 84000 in all, while the input page is shown.
  std::vector<int> before;
  for (int y = 102; y < 252; ++y)
    for (int x = 60; x < 620; ++x) before.push_back(Pixel(x, y));
  Set(page::kInput, 105, "x^3-3*x");
  Run(202);
  // Without this entry the equal pixels would prove nothing, as no list would have been filled.
  ASSERT_EQ(History(page::kAnalysis, 147).size(), 1u);
  std::vector<int> after;
  for (int y = 102; y < 252; ++y)
    for (int x = 60; x < 620; ++x) after.push_back(Pixel(x, y));
  EXPECT_EQ(before, after);
}

TEST_F(PageCommandTest, AxisLabelsLeaveTheTextAlignmentOfThePages) {
  Start("");
  // The alignment is a state of the device that all text output shares. If drawing the labels left
  // its own setting behind, later texts on the pages would be shifted.
  const platform::TextAlign before = platform::Device().CurrentTextAlign();
  app->Notebook().ShowPage(page::kGraph);
  SetBoxChecked(app->Notebook(), page::kGraph, 104, true);
  Run(104);
  EXPECT_EQ(platform::Device().CurrentTextAlign(), before);
}

TEST_F(PageCommandTest, ChoosingACompiledFunctionShowsItsDerivatives) {
  Start("");
  Set(page::kInput, 105, "x^3-3*x");
  Run(202);
  ASSERT_EQ(History(page::kAnalysis, 147).size(), 1u);
  const std::string chosen = History(page::kAnalysis, 147)[0];
  Set(page::kAnalysis, 147, chosen);
  Run(147);
  // Curve 2 of a function is its first derivative and curve 3 its second.
  EXPECT_EQ(Text(page::kAnalysis, 148), Plot().Curves().CurveText(chosen, 2).str());
  EXPECT_EQ(Text(page::kAnalysis, 149), Plot().Curves().CurveText(chosen, 3).str());
  EXPECT_FALSE(Text(page::kAnalysis, 148).empty());
  // X^4 was never compiled, so 148 keeps the derivative of the function chosen before.
  Set(page::kAnalysis, 147, "X^4");
  Run(147);
  EXPECT_EQ(Text(page::kAnalysis, 148), Plot().Curves().CurveText(chosen, 2).str())
      << "an unknown text changes nothing";
}

// f' of this function fits 255 characters, f'' does not.
TEST_F(PageCommandTest, ADerivativeThatFailedShowsNoTextAndItsAnalysesTheErrorBox) {
  Start("key Enter\n");
  Set(page::kInput, 105, "sin(x)/cot(x)/sqr(x)");
  Run(202);
  const std::string chosen = History(page::kAnalysis, 147).at(0);
  Set(page::kAnalysis, 147, chosen);
  Run(147);
  EXPECT_FALSE(Text(page::kAnalysis, 148).empty());
  EXPECT_EQ(Text(page::kAnalysis, 149), "");
  Set(page::kAnalysis, 150, "0.5");
  Set(page::kAnalysis, 151, "1");
  Set(page::kAnalysis, 152, "0.1");
  const auto* list = FindOnPage<tk::ListBox>(app->Notebook(), page::kAnalysis, 153);
  ASSERT_NE(list, nullptr);
  // Copies the texts, so that the table can still be compared after the next analysis has had its
  // chance to change the list.
  const auto entries = [&] {
    std::vector<std::string> texts;
    for (const tk::StringNode* n = list->FirstNode.get(); n; n = n->Next.get())
      texts.push_back(n->Text);
    return texts;
  };
  Run(155);  // the value table needs f alone
  EXPECT_FALSE(ErrorShown());
  const std::vector<std::string> table = entries();
  // From 0.5 to 1 in steps of 0.1 there are six rows, both ends included.
  EXPECT_EQ(table.size(), 6u);
  Run(157);  // the inflection points need f''
  EXPECT_TRUE(ErrorShown());
  EXPECT_EQ(entries(), table) << "the list stays as it was";
}

TEST_F(PageCommandTest, IntegralsFillTheFixedFieldsAndTheSymmetryBoxes) {
  Start("");
  Set(page::kInput, 105, "x^2");
  Run(202);
  Set(page::kAnalysis, 147, "X^2");
  Set(page::kAnalysis, 150, "0");
  Set(page::kAnalysis, 151, "3");
  Run(159);
  // The integral of x^2 from 0 to 3 is 27/3 = 9, written 12 characters wide with six decimals.
  EXPECT_EQ(Text(page::kAnalysis, 160), "    9.000000");
  // x^2 is an even function, which checks 165 and leaves 164 clear.
  EXPECT_TRUE(BoxChecked(app->Notebook(), page::kAnalysis, 165));
  EXPECT_FALSE(BoxChecked(app->Notebook(), page::kAnalysis, 164));
  // The sign is dropped and the amount rounded to the nearest whole number, a half upwards: 2.5
  // gives 3 and -2.4 gives 2.
  EXPECT_EQ(plot::SymmetrySampleCount(2.5), 3);
  EXPECT_EQ(plot::SymmetrySampleCount(-2.4), 2);
}

TEST_F(PageCommandTest, ListAnalysesReplaceTheListAndRefuseBadSettings) {
  Start("key Enter\n");
  tk::ListBox* list = ZerosOfXSquaredMinus4();
  EXPECT_EQ(list->Count, 2);
  Run(154);
  // Two zeros again; a list that was not emptied would hold four.
  EXPECT_EQ(list->Count, 2) << "emptied before writing";
  // The step is read before the list is emptied, so a bad one leaves the two zeros in place.
  Set(page::kAnalysis, 152, "abc");
  Run(155);
  EXPECT_TRUE(ErrorShown());
  EXPECT_EQ(list->Count, 2);
}

// An empty list would read as "no zeros": a scan the analysis refuses is an input error.
TEST_F(PageCommandTest, ARefusedScanShowsTheBoxAndKeepsTheList) {
  // Each list command and the integral occur once, with a step that is zero, negative or far too
  // small for the range. From -3e7 in steps of 0.1 it takes 300 million steps just to reach 0.
  const struct {
    const char *from, *step;
    std::uint16_t command;
  } cases[] = {{"-10", "0", 154},    {"-10", "-0.1", 156}, {"-10", "1e-7", 157},
               {"-10", "-0.5", 155}, {"-3e7", "0.1", 158}, {"-3e7", "0.1", 159}};
  for (const auto& c : cases) {
    Start("key Enter\n");
    // The good scan has to run before the bad settings are written, so that there is a list to
    // keep. It opens no box and leaves the Enter for the refused command.
    tk::ListBox* list = ZerosOfXSquaredMinus4();
    ASSERT_EQ(list->Count, 2);
    Set(page::kAnalysis, 150, c.from);
    Set(page::kAnalysis, 152, c.step);
    Run(c.command);
    EXPECT_TRUE(ErrorShown()) << c.from << " " << c.step << " " << c.command;
    EXPECT_EQ(list->Count, 2);
    EXPECT_EQ(Text(page::kAnalysis, 160), "");
    ShutdownProgram(std::move(app));
  }
}

TEST_F(PageCommandTest, AFunctionANewPictureForgotIsRefusedNotReportedAsFound) {
  // One Enter is for the box of 159 and one for that of 154. ErrorShown at the end is true only if
  // both were taken.
  Start("key Enter\nwait 300\nkey Enter\n");
  Set(page::kInput, 105, "x^2");
  Run(202);
  Set(page::kInput, 105, "");
  // With an empty function the new picture drops all formulas, so X^2 is unknown from here on
  // although its text can still be written into 147.
  Run(143);
  Set(page::kAnalysis, 147, "X^2");
  Run(159);
  EXPECT_EQ(Text(page::kAnalysis, 160), "");
  EXPECT_FALSE(BoxChecked(app->Notebook(), page::kAnalysis, 164));
  Run(154);
  EXPECT_TRUE(ErrorShown());
}

}  // namespace
}  // namespace vdx::app
