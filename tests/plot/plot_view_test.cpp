/*
 * Drives a real plot view in a toolkit window and judges it mainly by the pixels on the screen.
 * World coordinates are mapped to pixels, curves are swept across the drawing range, and the
 * finished picture is saved so that a later Draw can restore it. Changed settings make that
 * picture invalid, and the next Draw then builds it anew. Sweeps are charged to a work budget,
 * which stops extreme steps and families. The later tests zoom with scripted mouse input and send
 * the view through object streams.
 */
#include "plot/plot_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../toolkit/ui_fixture.h"
#include "formula/state.h"
#include "plot/curve_choice.h"
#include "plot/plot_state.h"
#include "toolkit/input.h"

namespace vdx::plot {
namespace {

using formula::Text255;

constexpr int kCurve = 14;  // the start graph colour
// Axes, ticks, labels and grid points appear in this colour; the background is 0.
constexpr int kMarks = 15;

// A plot view as the graph page makes it, in the main window of a started toolkit.
class PlotViewTest : public toolkit::UiTest {
 protected:
  // Formula state, plot state and curve choice are global and outlive a test, so they are reset
  // before the view is made. The plot types are registered here because the stream tests write and
  // read the view as an object.
  void SetUp() override {
    UiTest::SetUp();
    formula::ResetFormulaState();
    ResetPlotState();
    ResetCurveChoice();
    RegisterPlotColours();
    RegisterPlotTypes();
    // The view covers x 10 to 600 and y 10 to 400 of the client area and shows the world from -10
    // to 10 both ways.
    plot = Add(
        std::make_unique<PlotView>(10, 10, 600, 400, PlotView::kCommand, -10.0, -10.0, 10.0, 10.0));
    Show();
    main->UseClient();
  }

  // The whole window again; drawing calls of the tests then go to its client area.
  void Repaint() {
    main->Draw();
    main->UseClient();
  }

  // The pixel at a point of the view's coordinates.
  static int At(int x, int y) { return Pixel(x + kClientX, y + kClientY); }
  // Goes through the view's current scaling, so the same world point moves to another pixel after
  // SetCoordinates.
  int AtWorld(double x, double y) const { return At(plot->ScreenX(x), plot->ScreenY(y)); }
  // Whether a pixel of the colour lies within d pixels of the world point.
  bool Near(double x, double y, int colour, int d = 2) const {
    // With d = 2 this searches a square of 5 by 5 pixels, which allows for rounding; d = 0 asks
    // for the exact pixel.
    for (int dy = -d; dy <= d; ++dy) {
      for (int dx = -d; dx <= d; ++dx) {
        if (At(plot->ScreenX(x) + dx, plot->ScreenY(y) + dy) == colour) return true;
      }
    }
    return false;
  }
  // The pixels of the view's rectangle, row by row.
  std::vector<int> ViewPixels() const {
    std::vector<int> pixels;
    for (int y = 10; y <= 400; ++y) {
      for (int x = 10; x <= 600; ++x) pixels.push_back(At(x, y));
    }
    return pixels;
  }
  int CountInView(int colour, int x1, int y1, int x2, int y2) const {
    // Both corners belong to the counted rectangle.
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += At(x, y) == colour;
    }
    return n;
  }

  // Selectors 1 to 3 draw the function and its derivatives, 4 to 6 the integral curves of these.
  // AddFunction rewrites t to its stored form, and that text must be passed on, since functions
  // are found by exact text.
  void Draw(const std::string& text, int selector = 1) {
    Text255 t = text;
    ASSERT_TRUE(plot->AddFunction(t)) << text;
    plot->DrawInGraphColour(t, selector);
  }

  // The lower corner comes first, then the upper one, then the steps. Several tests swap the
  // corners on purpose to see them put in order.
  static RangeRecord Range(double minx, double miny, double maxx, double maxy, double sx = 1,
                           double sy = 1) {
    return {minx, miny, maxx, maxy, sx, sy};
  }

  // Borrowed: the owning pointer was handed over to Add.
  PlotView* plot = nullptr;
};

TEST_F(PlotViewTest, DefaultMappingAndFields) {
  // The 20 units across take the 558 pixels from 29 to 587, which is 27.9 per unit; the 374 pixels
  // from 14 to 388 give 18.7 per unit down. Screen y grows downwards, so the world's 10 is at the
  // top.
  EXPECT_EQ(plot->ScreenX(-10.0), 29);
  EXPECT_EQ(plot->ScreenX(10.0), 587);
  EXPECT_EQ(plot->ScreenY(10.0), 14);
  EXPECT_EQ(plot->ScreenY(-10.0), 388);
  EXPECT_EQ(plot->ScreenX(0.0), 308);
  EXPECT_EQ(plot->ScreenY(0.0), 201);
  EXPECT_EQ(plot->ScaleX(), Real6(27.9));
  EXPECT_EQ(plot->ScaleY(), Real6(18.7));
  // The optimal step is the world width of one pixel, so a sweep takes one point per column.
  EXPECT_EQ(plot->DrawRange().stepx, Real6(1.0) / Real6(27.9));
  EXPECT_NEAR(plot->WorldX(587).Value(), 10.0, 1e-9);
  EXPECT_NEAR(plot->WorldY(388).Value(), -10.0, 1e-9);
  EXPECT_TRUE(plot->ConnectPoints() && plot->FamiliesOff() && plot->OptimalStep());
  EXPECT_FALSE(plot->ShowLabels() || plot->ShowGrid());
  EXPECT_EQ(plot->GraphColour(), 14);

  const auto& scheme = toolkit::ColorScheme();
  EXPECT_EQ(scheme.Name(21), "Koordinaten");
  EXPECT_EQ(scheme.Name(22), "Markierungen");
  EXPECT_EQ(scheme.Name(23), "Punkte");
  EXPECT_EQ(scheme.Name(24), "Graph Bkg");
  EXPECT_EQ(scheme[21], 15);
  EXPECT_EQ(scheme[23], 14);
  EXPECT_EQ(scheme[24], 0);
}

TEST_F(PlotViewTest, AxesTicksAndFilledArrowHeads) {
  EXPECT_TRUE(plot->PictureValid());
  EXPECT_EQ(At(100, 201), kMarks);  // x axis
  EXPECT_EQ(At(308, 300), kMarks);  // y axis
  EXPECT_EQ(At(308, 100), kMarks);
  EXPECT_EQ(At(100, 100), 0);  // background
  // Ticks at x = 1 (336) and y = 1 (182), not between.
  EXPECT_EQ(At(plot->ScreenX(1.0), 199), kMarks);
  // Row 199 lies two pixels above the x axis at 201, so it meets the ticks but not the axis
  // itself.
  EXPECT_EQ(At(plot->ScreenX(1.5), 199), 0);
  EXPECT_EQ(At(306, plot->ScreenY(1.0)), kMarks);
  // Arrow heads are filled inside, not only outlined.
  EXPECT_EQ(At(600 - 10, 201 - 1), kMarks);
  EXPECT_EQ(At(600 - 10, 201 + 1), kMarks);
  EXPECT_EQ(At(308 - 1, 10 + 9), kMarks);
  EXPECT_EQ(At(308 + 1, 10 + 9), kMarks);
  // A repaint from the saved picture gives the same screen.
  const auto before = ViewPixels();
  // Paints over the view first, so that a pixel which Draw does not restore shows up as colour 3.
  toolkit::FillArea(10, 10, 600, 400, 3);
  plot->Draw();
  EXPECT_EQ(ViewPixels(), before);
}

TEST_F(PlotViewTest, CoordinateSystemWithoutZeroDrawsNoYAxis) {
  // x now runs from 2 to 5, which puts zero left of the view. The y range is unchanged, so the x
  // axis stays at row 201.
  plot->SetCoordinates(Range(2, -10, 5, 10));
  EXPECT_LT(plot->ScreenX(0.0), 10);
  Repaint();
  // Only the x axis and its ticks and arrow head carry the marks colour.
  EXPECT_EQ(CountInView(kMarks, 11, 11, 599, 195), 0);
  EXPECT_EQ(CountInView(kMarks, 11, 207, 599, 399), 0);
  EXPECT_EQ(At(300, 201), kMarks);
}

TEST_F(PlotViewTest, SetCoordinatesOrdersAndRefusesEmptyRanges) {
  plot->SetCoordinates(Range(5, 3, -5, -3));
  RangeRecord r;
  plot->GetCoordinates(r);
  EXPECT_EQ(r.minx, Real6(-5.0));
  EXPECT_EQ(r.maxx, Real6(5.0));
  EXPECT_EQ(r.miny, Real6(-3.0));
  EXPECT_EQ(r.maxy, Real6(3.0));
  EXPECT_FALSE(plot->PictureValid());
  // A range without width or height has no finite scale. It is refused as a whole, and the system
  // set before remains.
  for (const RangeRecord& empty : {Range(1, -3, 1, 3), Range(-5, 2, 5, 2)}) {
    plot->SetCoordinates(empty);
    plot->GetCoordinates(r);
    EXPECT_EQ(r.minx, Real6(-5.0));
    EXPECT_EQ(r.maxy, Real6(3.0));
  }
}

TEST_F(PlotViewTest, DrawRangeTakesOptimalStepAndIsCutToTheSystem) {
  // While the optimal step is on, the 0.5 given here is replaced by one pixel's width. x is cut
  // from -20..30 to -10..10, and y already fits.
  plot->SetDrawRange(Range(-20, -5, 30, 5, 0.5));
  RangeRecord r;
  plot->GetDrawRange(r);
  EXPECT_EQ(r.minx, Real6(-10.0));
  EXPECT_EQ(r.maxx, Real6(10.0));
  EXPECT_EQ(r.miny, Real6(-5.0));
  EXPECT_EQ(r.stepx, Real6(1.0) / plot->ScaleX());
  // With the optimal step off, the caller's 0.5 is kept; the swapped ends are still put in order.
  plot->ToggleOptimalStep();
  plot->SetDrawRange(Range(4, -5, -4, 5, 0.5));
  plot->GetDrawRange(r);
  EXPECT_EQ(r.minx, Real6(-4.0));
  EXPECT_EQ(r.stepx, Real6(0.5));
}

TEST_F(PlotViewTest, MarksAndLabelsInvalidateThePictureOnlyWhenChanged) {
  RangeRecord marks;
  plot->GetMarksRange(marks);
  // Setting the range that is already there must not cost a repaint.
  plot->SetMarksRange(marks);
  EXPECT_TRUE(plot->PictureValid());
  plot->SetMarksRange(Range(10, 10, -10, -10, 2, 2));
  EXPECT_FALSE(plot->PictureValid());
  plot->GetMarksRange(marks);
  EXPECT_EQ(marks.minx, Real6(-10.0));
  plot->Draw();
  EXPECT_EQ(At(plot->ScreenX(1.0), 199), 0);
  EXPECT_EQ(At(plot->ScreenX(2.0), 199), kMarks);
  // The band below the x axis before there are labels: the y axis crosses it and already counts.
  // Labels have to add more than 50 pixels to this.
  const int axis = CountInView(kMarks, 11, 205, 599, 215);
  plot->SetLabelsRange(Range(10, 10, -10, -10, 2, 2));  // ordered, so that they show
  RangeRecord labels;
  plot->GetLabelsRange(labels);
  EXPECT_EQ(labels.minx, Real6(-10.0));
  EXPECT_EQ(labels.maxy, Real6(10.0));
  EXPECT_FALSE(plot->PictureValid());
  plot->ToggleLabels();
  plot->Draw();
  EXPECT_GT(CountInView(kMarks, 11, 205, 599, 215), axis + 50);
}

TEST(PlotLabels, CutAfterTheSecondDecimal) {
  // Digits are cut and not rounded, towards zero for either sign: -0.999 gives -0.99, not -1. No
  // zeros are added to fill up the decimals, so 2.5 stays as it is.
  const std::pair<double, const char*> cases[] = {
      {0.125, "0.12"}, {-0.999, "-0.99"}, {2.5, "2.5"}, {10, "10"}, {-1.0 / 3, "-0.33"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(CutDecimals(v, 2), text) << v;
}

// Pixels round halves away from zero, as std::round does, for every Real6: halves and
// their neighbours, tiny and far values, at every exponent.
TEST(PlotPixels, RoundToIntRoundsLikeTheLibrary) {
  // The clamp comes before the cast, as converting a double beyond the range of int is undefined.
  const auto expected = [](Real6 v) {
    return static_cast<int>(std::round(std::clamp(v.Value(), -1e9, 1e9)));
  };
  std::vector<Real6> values = {0.0, 0.5, 1.5, 2.5, 1e9, 1e9 + 0.5, 2e9, Real6::Max(), 1e-30};
  for (int k = 0; k < 3000; ++k) {
    const double half = k + 0.5;
    // The offsets are relative to the half, so the neighbours stay just as close in proportion for
    // large values as for small ones.
    for (const double d : {-0x1p-39, -0x1p-30, 0.0, 0x1p-30, 0x1p-39})
      values.push_back(half + half * d);
  }
  // A fixed seed, so that a failing value turns up again in the next run.
  std::mt19937_64 random(7);
  // Exponents up to 39 reach far beyond 1e9, so the clamping is tested along with the rounding.
  for (int e = -128; e < 40; ++e) {
    for (int i = 0; i < 200; ++i) {
      values.push_back(std::ldexp(std::uniform_real_distribution<double>(1.0, 2.0)(random), e));
    }
  }
  // Both signs are tried because halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  for (const Real6 v : values) {
    EXPECT_EQ(RoundToInt(v), expected(v)) << v.Value();
    EXPECT_EQ(RoundToInt(-v), expected(-v)) << -v.Value();
  }
}

TEST_F(PlotViewTest, LabelsAndGridDrawAndErase) {
  RangeRecord labels;
  plot->GetLabelsRange(labels);
  const int axis = CountInView(15, 11, 205, 599, 215);  // the y axis crosses the band
  plot->ToggleLabels();
  plot->DrawLabels();
  EXPECT_GT(CountInView(15, 11, 205, 599, 215), axis + 50);
  plot->ToggleLabels();
  // DrawLabels follows the switch: now that labels are off, it erases them. The count must return
  // to exactly the earlier value, so the y axis crossing the band has to survive the erasing.
  plot->DrawLabels();
  EXPECT_EQ(CountInView(15, 11, 205, 599, 215), axis);

  plot->DrawGrid(true);
  EXPECT_EQ(AtWorld(3, 4), kMarks);
  EXPECT_EQ(AtWorld(-7, -9), kMarks);
  // Grid points lie where whole steps of both axes meet; 3.5 is between two of them.
  EXPECT_EQ(AtWorld(3.5, 4), 0);
  plot->DrawGrid(false);
  EXPECT_EQ(AtWorld(3, 4), 0);
  EXPECT_FALSE(plot->ShowGrid());
}

// Summing the step would show -0.99 and -0.59 here: each label is its own multiple.
TEST_F(PlotViewTest, YLabelsAreWholeMultiplesOfTheStep) {
  plot->SetCoordinates(Range(-10, -3, 10, 3));
  plot->SetLabelsRange(Range(-10, -3, 10, 3, 1, 0.2));
  plot->ToggleLabels();
  Repaint();
  const int right = plot->ScreenX(0.0) - 3;  // the labels end left of the y axis
  for (const auto& [v, text] : {std::pair{-1.0, "-1"}, {-0.6, "-0.6"}}) {
    // A character is 8 pixels wide, so "-0.6" takes 32 pixels left of the right edge.
    const int q = plot->ScreenY(v), left = right - 8 * static_cast<int>(std::strlen(text));
    EXPECT_GT(CountInView(kMarks, left, q - 2, right, q + 2), 0) << text;
    // The cell before the text must be empty. A fifth character, as in "-0.59", would reach into
    // it.
    EXPECT_EQ(CountInView(kMarks, left - 8, q - 2, left - 1, q + 2), 0) << text;
  }
}

TEST_F(PlotViewTest, FullRepaintSavesTheWholePicture) {
  plot->DrawGrid(true);
  plot->ToggleLabels();
  for (const char* text : {"SIN(X)*5", "X^2-4", "LN(X)"}) Draw(text);
  plot->AppendPoint(-5.0, 2.0);
  plot->AppendPoint(5.0, -3.0);
  RangeRecord marks;
  plot->GetMarksRange(marks);
  // The changed step makes the picture invalid, so the next Draw repaints grid, labels, curves and
  // points from the stored data instead of copying them.
  marks.stepx = 2.0;
  plot->SetMarksRange(marks);
  plot->Draw();
  const auto full = ViewPixels();
  EXPECT_EQ(At(plot->ScreenX(-5.0), plot->ScreenY(2.0)), kCurve);
  toolkit::FillArea(10, 10, 600, 400, 3);
  plot->Draw();
  EXPECT_EQ(ViewPixels(), full);
}

// Counts the copies of its picture.
class CountingPlotView : public PlotView {
 public:
  using PlotView::PlotView;
  // Counts and then passes the call on, so that the view still has a picture to restore.
  void SavePicture() override {
    ++saves;
    PlotView::SavePicture();
  }
  int saves = 0;
};

TEST_F(PlotViewTest, ManyFunctionsAreDrawnWithOneCopyOfThePicture) {
  // Lies over the first view with the same rectangle and world range, so the fixture's helpers,
  // which map through plot, also fit this one.
  auto* view = Add(std::make_unique<CountingPlotView>(10, 10, 600, 400, PlotView::kCommand, -10.0,
                                                      -10.0, 10.0, 10.0));
  Repaint();
  std::vector<Text255> texts;
  for (const char* text : {"SIN(X)*5", "X^2-4", "LN(X)", "K*X"}) {
    texts.emplace_back(text);
    ASSERT_TRUE(view->AddFunction(texts.back()));
  }
  // Set to zero after the repaint, whose own copies are not to be counted.
  view->saves = 0;
  view->DrawFunctions(texts, 1);
  EXPECT_EQ(view->saves, 1);
  EXPECT_TRUE(Near(2.0, 0.0, kCurve));  // the parabola's zero
  const auto drawn = ViewPixels();
  toolkit::FillArea(10, 10, 600, 400, 3);
  view->Draw();
  EXPECT_EQ(ViewPixels(), drawn) << "the copy holds every curve";
  // Without a picture the first text repaints the view, as DrawFunction does.
  view->NewPicture();
  EXPECT_FALSE(view->PictureValid());
  // The new picture has dropped the functions as well, so what is checked here is the repaint and
  // not the curves.
  view->DrawFunctions(texts, 1);
  EXPECT_TRUE(view->PictureValid());
}

TEST_F(PlotViewTest, LnIsDrawnOnlyRightOfTheYAxis) {
  Draw("LN(X)");
  // Column 307 is the last one left of the y axis, which stands at 308.
  EXPECT_EQ(CountInView(kCurve, 11, 11, 307, 399), 0);
  for (double x : {0.1, 0.5, 1.0, 3.0, 9.0}) EXPECT_TRUE(Near(x, std::log(x), kCurve)) << x;
  EXPECT_TRUE(plot->PictureValid());
}

// f' of this function fits 255 characters, f'' does not.
TEST_F(PlotViewTest, AFormulaThatDidNotCompileDrawsNothingAndIsAnInputError) {
  // 3 draws the second derivative and 6 its integral curve. Both depend on the formula that failed
  // to compile, though adding the function itself succeeds.
  for (const int selector : {3, 6}) {
    formula::MathError = false;
    Draw("SIN(X)/COT(X)/SQR(X)", selector);
    EXPECT_TRUE(formula::MathError) << selector;
    EXPECT_EQ(CountInView(kCurve, 11, 11, 599, 399), 0) << selector;
  }
  formula::MathError = false;
  // The first derivative of the same function did compile and is drawn as usual.
  Draw("SIN(X)/COT(X)/SQR(X)", 2);
  EXPECT_FALSE(formula::MathError);
  EXPECT_GT(CountInView(kCurve, 11, 11, 599, 399), 0);
}

TEST_F(PlotViewTest, IntegralCurveOfTwoXFollowsTheParabola) {
  // The integral of 2x that starts from zero at x = 0 is x * x, against which the pixels below are
  // checked.
  Draw("2*X", 4);
  EXPECT_TRUE(IntegralMode);
  for (double x = -3; x <= 3; x += 0.25) EXPECT_TRUE(Near(x, x * x, kCurve)) << x;
  // The integrand leaves the drawing band at |x| = 5; nothing is drawn beyond the system.
  EXPECT_EQ(CountInView(kCurve, 11, 11, 599, 13), 0);
}

TEST_F(PlotViewTest, FamilyDrawsOneLinePerConstantInStepColours) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi);
    MultiColourFamilies = multi;
    // Removes the curves of the first pass, whose pixels would otherwise answer for the second.
    plot->NewPicture();
    Repaint();
    if (plot->FamiliesOff()) plot->ToggleFamiliesOff();
    plot->SetFamilyRange(1, 3.0, 1.0, 1.0);  // stored as 3 to 1 step -1
    EXPECT_EQ(plot->Family()[2], Real6(-1.0));
    Draw("K*X");
    // Colours count up from 14 to 15 and then go on with 1, passing over 0, the background.
    const int second = multi ? 15 : kCurve;
    const int third = multi ? 1 : kCurve;
    // The constants are taken in stored order, so 3 is drawn first and has the start colour: 3 *
    // 2.5 = 7.5.
    EXPECT_TRUE(Near(2.5, 7.5, kCurve, 1));
    EXPECT_TRUE(Near(2.5, 5.0, second, 1));
    EXPECT_TRUE(Near(2.5, 2.5, third, 1));
    // The sweep sets the global constant while it draws and has to put it back to zero.
    EXPECT_EQ(formula::FamilyK, Real6());
  }
}

TEST_F(PlotViewTest, FamilyRunsThatNeverEndByTheirRangeStillEnd) {
  plot->ToggleFamiliesOff();
  plot->SetFamilyRange(1, 2.0, 2.0, 1.0);   // from equals to
  // From 0 to 1e9 in steps of 1e-9 would be 1e18 curves, so something other than the range has to
  // end the run.
  plot->SetFamilyRange(2, 0.0, 1e9, 1e-9);  // far too many curves
  MultiColourFamilies = false;
  Draw("K*X+L");
  EXPECT_TRUE(Near(2.5, 5.0, kCurve, 1));
}

// Unconnected points, so that the work counts the evaluations alone.
TEST_F(PlotViewTest, ASweepTakesAFewStepsPerPixelColumnWhateverTheStep) {
  plot->SetConnectPoints(false);
  // Without this the step of 1e-9 below would be replaced. Taken literally, it would mean 2e10
  // evaluations over the width of 20.
  plot->ToggleOptimalStep();
  plot->SetDrawRange(Range(-10, -10, 10, 10, 1e-9));
  plot->ResetWork();
  Draw("X");
  // These are the 558 columns between the pixels of -10 and 10.
  const int columns = 600 - 10 - 32;  // the view's width less its margins
  EXPECT_LE(plot->Work(), PlotView::kStepsPerColumn * columns + 1);
  EXPECT_TRUE(Near(4, 4, kCurve, 1));
  EXPECT_FALSE(plot->WorkExhausted());
}

TEST_F(PlotViewTest, TheWorkCountsTheBodiesOfTheUserFunctionsACurveCalls) {
  plot->SetConnectPoints(false);
  plot->ResetWork();
  Draw("X");
  const auto plain = plot->Work();
  formula::MathError = false;
  formula::DefineFunction("G", "X+X+X+X+X+X+X+X");
  plot->ResetWork();
  Draw("G(X)");
  // The body of G names X eight times. Counting just the call would come out far below this bound.
  EXPECT_GE(plot->Work(), 8 * plain);
}

// A steep curve draws far more pixels than it takes evaluations: every pixel of its lines
// counts, so that a family of them ends within the budget's time.
TEST_F(PlotViewTest, TheWorkCountsThePixelsOfTheLines) {
  plot->ResetWork();
  // One period is 2 * pi / 300, about 0.02 units or 0.6 pixels, so nearly the whole band from -9
  // to 9 is filled.
  Draw("9*SIN(300*X)");
  EXPECT_GE(plot->Work(), CountInView(kCurve, 10, 10, 600, 400));
  EXPECT_GT(CountInView(kCurve, 10, 10, 600, 400), 50000);
  plot->ToggleFamiliesOff();
  plot->SetFamilyRange(1, 1.0, 1e6, 1.0);
  plot->NewPicture();
  plot->Draw();
  // The term 0*K changes no value, but it makes the formula use K, so the same curve is drawn
  // again for each constant.
  Draw("9*SIN(300*X)+0*K");
  EXPECT_TRUE(plot->WorkExhausted());
  EXPECT_LE(plot->Work(), PlotView::kWorkBudget);
}

TEST_F(PlotViewTest, AWholeFamilyIsDrawnWithinTheBudgetAndALargerOneSaysSo) {
  plot->ToggleFamiliesOff();
  MultiColourFamilies = false;
  plot->SetFamilyRange(1, -2.0, 2.0, 0.001);  // 4001 horizontal lines
  plot->ResetWork();
  Draw("K");
  EXPECT_FALSE(plot->WorkExhausted());
  // The distance 0 demands the exact pixel row, so a line skipped to save work would be noticed.
  for (double y : {-1.5, 0.5, 1.999}) EXPECT_TRUE(Near(3, y, kCurve, 0)) << y;
  // 2000 / 0.001 + 1 = 2000001 lines, too many for the budget.
  plot->SetFamilyRange(1, -1000.0, 1000.0, 0.001);
  plot->ResetWork();
  Draw("K+X");
  EXPECT_TRUE(plot->WorkExhausted());
  EXPECT_LE(plot->Work(), PlotView::kWorkBudget);
  EXPECT_EQ(formula::FamilyK, Real6());
  // A new picture starts a fresh budget.
  plot->NewPicture();
  plot->Draw();
  EXPECT_FALSE(plot->WorkExhausted());
}

TEST_F(PlotViewTest, AFormulaWithoutConstantsIsDrawnOnceWithFamiliesOn) {
  plot->ToggleFamiliesOff();
  plot->SetFamilyRange(1, 1.0, 3.0, 1.0);
  MultiColourFamilies = true;
  Draw("X");
  EXPECT_TRUE(Near(4, 4, kCurve, 1));
  // 1 is the colour of a third family member. The second one's, 15, could not be counted, because
  // the axes use it too.
  EXPECT_EQ(CountInView(1, 11, 11, 599, 399), 0);
}

// Each curve keeps the colour it was drawn in through a full repaint; adding its text
// again changes no colour.
TEST_F(PlotViewTest, CurvesOfOneFunctionKeepTheirOwnColours) {
  Draw("X^2/4", 1);
  // 28 is reduced to 28 - 16 = 12, the colour looked for below.
  plot->SetGraphColour(12 + 16);
  Draw("(X^2/4)", 2);
  plot->SetGraphColour(10);
  Draw("X^2/4", 3);
  // The parentheses are stripped, so the three texts name one function, and its formulas are
  // stored once.
  EXPECT_EQ(plot->FormulaCount(), 3);
  plot->SetGraphColour(9);
  Text255 again = "X^2/4";
  ASSERT_TRUE(plot->AddFunction(again));
  // The changed range makes the picture invalid, so the repaint draws the curves again from their
  // stored colours.
  plot->SetCoordinates(Range(-10, -10, 10, 11));
  Repaint();
  EXPECT_TRUE(Near(4, 4, kCurve));
  EXPECT_TRUE(Near(4, 2, 12));
  // At x = 4 the function is 4, its first derivative x / 2 is 2 and its second is 0.5 everywhere.
  EXPECT_TRUE(Near(4, 0.5, 10));
  EXPECT_EQ(CountInView(9, 11, 11, 599, 399), 0);
}

TEST_F(PlotViewTest, UserPointsAreJoinedInListOrder) {
  // With this set the points show at once: the test makes no call to draw them.
  toolkit::Event().DrawNow = true;
  // Inserted points are sorted by x, whatever the order of the calls. The pixels tested below are
  // the midpoints of the possible lines.
  plot->InsertPoint(8.0, -6.0);
  plot->InsertPoint(-6.0, -2.0);
  plot->InsertPoint(4.0, 8.0);
  ASSERT_EQ(plot->Points().size(), 3u);
  EXPECT_EQ(plot->Points()[0].x, Real6(-6.0));
  EXPECT_TRUE(Near(-1, 3, kCurve, 1));   // (-6, -2) to (4, 8)
  EXPECT_TRUE(Near(6, 1, kCurve, 1));    // (4, 8) to (8, -6)
  EXPECT_FALSE(Near(1, -4, kCurve, 1));  // never (-6, -2) to (8, -6)
  plot->AppendPoint(-8.0, 6.0);          // after the last, whatever its x
  // The midpoint of the line from (8, -6) to the appended (-8, 6).
  EXPECT_TRUE(Near(0, 0, kCurve, 1));
  plot->NewPicture();
  EXPECT_TRUE(plot->Points().empty());
  EXPECT_EQ(plot->FormulaCount(), 0);
}

TEST_F(PlotViewTest, PointsOutsideTheSystemBreakTheLine) {
  plot->AppendPoint(-5.0, 0.0);
  plot->AppendPoint(0.0, 50.0);
  plot->AppendPoint(5.0, 1.0);
  plot->DrawPoints();
  EXPECT_EQ(AtWorld(-5, 0), kCurve);
  EXPECT_EQ(AtWorld(5, 1), kCurve);
  EXPECT_FALSE(Near(-4, 10, kCurve, 1));  // on the way to (0, 50)
  // A point is one pixel. With no line on either side of the point that lies outside, exactly two
  // remain.
  EXPECT_EQ(CountInView(kCurve, 11, 11, 599, 399), 2);
}

// Zooming: the pointer positions are screen pixels; the zoom position is 2 right, 1 below.
class ZoomTest : public PlotViewTest {
 protected:
  // Turns a position in the view into pointer coordinates for a script by taking off the zoom
  // offset and adding the client area's origin.
  std::string Screen(int vx, int vy) const {
    return std::to_string(vx - 2 + kClientX) + " " + std::to_string(vy - 1 + kClientY);
  }
  RangeRecord Coordinates() {
    RangeRecord r;
    plot->GetCoordinates(r);
    return r;
  }
};

TEST_F(ZoomTest, PressDragAndClickZoomsIntoTheRectangle) {
  const std::string a = Screen(100, 300);
  const std::string b = Screen(400, 120);
  // The press sets the first corner, the drag leads to the second, and the click after the release
  // confirms the rectangle.
  RunScript("press " + a + "\nwait 300\nmove " + b + "\nrelease\nwait 300\nclick " + b +
            "\nwait 300\n");
  const RangeRecord r = Coordinates();
  // The new system is the dragged rectangle of the old one.
  EXPECT_NEAR(r.minx.Value(), (100 - 308) / 27.9, 1e-6);
  // The right edge is 92 pixels from the y axis, and 92 / 27.9 is about 3.3. The margins outside
  // the world range are not part of this reckoning.
  EXPECT_NEAR(r.maxx.Value(), (400 - 308) / 27.9, 1e-6);
  EXPECT_NEAR(r.miny.Value(), (201 - 300) / 18.7, 1e-6);
  EXPECT_NEAR(r.maxy.Value(), (201 - 120) / 18.7, 1e-6);
  EXPECT_EQ(plot->DrawRange().minx, r.minx);
  EXPECT_EQ(plot->DrawRange().maxx, r.maxx);
  EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{PlotView::kCommand});
  EXPECT_TRUE(plot->PictureValid());
  EXPECT_EQ(At(plot->ScreenX(0.0), 300), kMarks);  // repainted in the new system
}

TEST_F(ZoomTest, ARightClickAtEitherStageChangesNothing) {
  const std::string a = Screen(100, 300);
  const std::string b = Screen(400, 120);
  // The first script cancels while the second corner is still being chosen, the second one after
  // the rectangle has been drawn.
  const std::string scripts[] = {
      "click " + a + "\nwait 400\nmove " + b + "\nrclick " + b + "\nwait 300\n",
      "press " + a + "\nwait 300\nmove " + b + "\nrelease\nwait 300\nrclick " + b + "\nwait 300\n",
  };
  for (const std::string& script : scripts) {
    const auto before = ViewPixels();
    RunScript(script);
    const RangeRecord r = Coordinates();
    EXPECT_EQ(r.minx, Real6(-10.0));
    EXPECT_EQ(r.maxy, Real6(10.0));
    EXPECT_EQ(ViewPixels(), before) << "the display and the lines are gone again";
  }
}

// Two clicks on one pixel span no rectangle: the system and the drawing range stay.
TEST_F(ZoomTest, ARectangleWithoutWidthOrHeightChangesNothing) {
  const std::string a = Screen(100, 300);
  // The second corner is first the same pixel, then in the same row, then in the same column.
  for (const std::string& b : {a, Screen(400, 300), Screen(100, 120)}) {
    RunScript("press " + a + "\nwait 300\nmove " + b + "\nrelease\nwait 300\nclick " + b +
              "\nwait 300\n");
    // The command arrives although nothing was zoomed, so it tells that the selection was
    // completed and not that the system changed.
    EXPECT_EQ(app->Commands(), std::vector<std::uint16_t>{PlotView::kCommand}) << "zoomed";
    // Emptied so that the next pass again expects exactly one command.
    app->seen.clear();
    EXPECT_EQ(Coordinates().minx, Real6(-10.0)) << b;
    EXPECT_EQ(Coordinates().maxy, Real6(10.0)) << b;
    EXPECT_EQ(plot->DrawRange().minx, Real6(-10.0)) << b;
    EXPECT_EQ(plot->DrawRange().maxx, Real6(10.0)) << b;
    EXPECT_EQ(plot->DrawRange().miny, Real6(-10.0)) << b;
  }
}

TEST_F(ZoomTest, OtherButtonsDoNotStartTheZoom) {
  RunScript("rclick " + Screen(200, 200) + "\nwait 300\n");
  EXPECT_TRUE(app->Commands().empty());
}

// Streams

class PlotStreamTest : public PlotViewTest {
 protected:
  toolkit::ObjectStream Stored() {
    toolkit::ObjectStream s;
    toolkit::WriteObject(s, plot);
    return s;
  }
};

TEST_F(PlotStreamTest, EmptyPlotHasTheDataFileLayout) {
  const auto bytes = Stored().Bytes();
  // The fixed fields take 235 bytes. After them come the point list, the number of formulas, the
  // colour and the four bytes that end the chain, 252 in all.
  ASSERT_EQ(bytes.size(), 235u + 4 + 6 + 2 + 1 + 4);
  // Joins two bytes with the low one first.
  auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
  EXPECT_EQ(u16(0), 10040);
  EXPECT_EQ(u16(2), 10);
  EXPECT_EQ(u16(8), 400);
  EXPECT_EQ(u16(12), 1000);
  EXPECT_EQ(
      toolkit::DecodeReal6({bytes[20], bytes[21], bytes[22], bytes[23], bytes[24], bytes[25]}),
      -10.0);
  EXPECT_EQ(
      toolkit::DecodeReal6({bytes[44], bytes[45], bytes[46], bytes[47], bytes[48], bytes[49]}),
      Real6(27.9).Value());
  EXPECT_EQ(bytes[230], 1);  // ConnectPoints
  EXPECT_EQ(bytes[232], 1);  // FamiliesOff
  EXPECT_EQ(bytes[233], 1);  // OptimalStep
  EXPECT_EQ(u16(235) | u16(237), 0);
  EXPECT_EQ(u16(239), 0);  // count
  EXPECT_EQ(u16(243), 5);  // delta
  EXPECT_EQ(u16(245), 0);  // FormulaCount
  EXPECT_EQ(bytes[247], 14);
}

TEST_F(PlotStreamTest, RoundTripKeepsFunctionsPointsAndSettings) {
  Draw("X^2-4");
  Draw("SIN(K*X)");
  plot->SetGraphColour(9);
  plot->AppendPoint(1.0, 2.0);
  plot->AppendPoint(-3.0, 4.5);
  plot->SetFamilyRange(2, 1.0, 5.0, 0.5);
  plot->ToggleLabels();
  plot->SetCoordinates(Range(-4, -2, 6, 8));
  toolkit::ObjectStream s = Stored();
  std::unique_ptr<PlotView> loaded = toolkit::ReadObjectAs<PlotView>(s);
  ASSERT_TRUE(loaded && s.Ok());
  EXPECT_EQ(loaded->Coords(), plot->Coords());
  EXPECT_EQ(loaded->DrawRange(), plot->DrawRange());
  EXPECT_EQ(loaded->OffsetX(), plot->OffsetX());
  EXPECT_EQ(loaded->Family(), plot->Family());
  EXPECT_TRUE(loaded->ShowLabels());
  EXPECT_EQ(loaded->Points(), plot->Points());
  EXPECT_EQ(loaded->GraphColour(), 9);
  EXPECT_EQ(loaded->Curves().FunctionTexts(), plot->Curves().FunctionTexts());
  // Two functions with two derivatives each make six formulas.
  ASSERT_EQ(loaded->FormulaCount(), 6);
  for (int i = 0; i < 6; ++i) {
    const auto& a = *plot->Curves().Formulas()[static_cast<std::size_t>(i)];
    const auto& b = *loaded->Curves().Formulas()[static_cast<std::size_t>(i)];
    EXPECT_EQ(a.ToText(), b.ToText());
    EXPECT_EQ(a.Colour, b.Colour);
    EXPECT_EQ(a.UsesFamily, b.UsesFamily);
    // Whether a curve was drawn belongs to the old screen, so a loaded formula starts undrawn and
    // the view without a picture.
    EXPECT_FALSE(b.Drawn);
  }
  EXPECT_FALSE(loaded->PictureValid());
  EXPECT_TRUE(loaded->PenUp());
  EXPECT_EQ(loaded->CommandNo, PlotView::kCommand);
}

// A saved graph with a drawing step of 10^-30 and every family constant over two million
// values, as hostile files had it: it loads and draws within the work budget.
TEST_F(PlotStreamTest, HostileDrawingFieldsDrawWithinTheWorkBudget) {
  for (int functions : {1, 1000}) {
    SCOPED_TRACE(functions);
    plot->NewPicture();
    for (int i = 0; i < functions; ++i) {
      // The number at the end makes each text different, as a text already held would not be added
      // again.
      Text255 t = "K*X^L+M+" + std::to_string(i);
      ASSERT_TRUE(plot->AddFunction(t));
    }
    auto bytes = Stored().Bytes();
    // Overwrites the six bytes of a real in the stored stream, which gets round the ordering and
    // cutting done by the setters.
    auto put = [&](std::size_t at, double v) {
      const auto b = toolkit::EncodeReal6(v);
      std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(152, 1e-30);  // the drawing range's step
    // Each constant has 18 bytes: from, to and step, six bytes apiece. -1000 to 1000 in steps of
    // 0.001 gives 2000001 values.
    for (std::size_t constant = 0; constant < 3; ++constant) {
      put(176 + 18 * constant, -1e3);
      put(182 + 18 * constant, 1e3);
      put(188 + 18 * constant, 1e-3);
    }
    bytes[232] = 0;  // families on
    bytes[233] = 0;  // the file's own step
    toolkit::ObjectStream in(bytes);
    auto loaded = toolkit::ReadObjectAs<PlotView>(in);
    ASSERT_TRUE(loaded && in.Ok());
    loaded->Fixed = false;
    PlotView* shown = Add(std::move(loaded));
    Show();
    main->UseClient();
    // The functions share one budget. With a thousand of them the total still has to stay below
    // the same limit.
    for (const auto& text : shown->Curves().FunctionTexts()) shown->DrawFunction(text, 1);
    EXPECT_TRUE(shown->WorkExhausted());
    EXPECT_LE(shown->Work(), PlotView::kWorkBudget);
  }
}

// What can be added can be stored and read again: the function and the point beyond the
// limits are refused as an input error, and a stream claiming one more is not ours.
TEST_F(PlotStreamTest, AddingStopsWhereReadingDoes) {
  for (std::size_t i = 0; i < CurveSet::kMaxFunctions; ++i) {
    Text255 t = "X+" + std::to_string(i);
    ASSERT_TRUE(plot->AddFunction(t));
  }
  for (std::size_t i = 0; i < PlotView::kMaxPoints; ++i)
    plot->AppendPoint(Real6(static_cast<double>(i)), 1.0);
  // Taken at the limits, as the state that the refused additions below must leave untouched.
  const auto full = Stored().Bytes();
  Text255 more = "X+1000";
  EXPECT_FALSE(plot->AddFunction(more));
  EXPECT_TRUE(formula::MathError);
  Text255 known = "X+7";
  EXPECT_TRUE(plot->AddFunction(known));  // a function held already is only recoloured
  formula::MathError = false;
  plot->AppendPoint(-1.0, 1.0);
  EXPECT_TRUE(formula::MathError);
  formula::MathError = false;
  plot->InsertPoint(-1.0, 1.0);
  EXPECT_TRUE(formula::MathError);
  EXPECT_EQ(Stored().Bytes(), full);
  toolkit::ObjectStream in(full);
  const auto loaded = toolkit::ReadObjectAs<PlotView>(in);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Points().size(), PlotView::kMaxPoints);
  EXPECT_EQ(loaded->Curves().FunctionTexts().size(), CurveSet::kMaxFunctions);
  // One point entry more before the end of the chain.
  auto beyond = full;
  const std::vector<std::uint8_t> point = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The last four bytes end the chain, so the extra entry has to go in front of them.
  beyond.insert(beyond.end() - 4, point.begin(), point.end());
  toolkit::ObjectStream points(beyond);
  EXPECT_EQ(toolkit::ReadObjectAs<PlotView>(points), nullptr);
}

TEST_F(PlotStreamTest, ShortOrCorruptStreamsFailCleanly) {
  Draw("X^3");
  plot->AppendPoint(1.0, 1.0);
  const auto bytes = Stored().Bytes();
  // Tries each shorter length. The full length is left out, since that stream reads well.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    toolkit::ObjectStream s(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + n));
    EXPECT_TRUE(toolkit::ReadObjectAs<PlotView>(s) == nullptr || !s.Ok()) << n;
  }
  // Starts behind the fixed fields, where the lists and counts are.
  for (std::size_t n = 235; n < bytes.size(); ++n) {
    auto changed = bytes;
    // Turns over four bits, so the byte surely differs. The new value may still be a valid one,
    // and so the result is not checked.
    changed[n] ^= 0x5A;
    toolkit::ObjectStream s(changed);
    toolkit::ReadObjectAs<PlotView>(s);  // no crash, whatever it reads
  }
}

}  // namespace
}  // namespace vdx::plot
