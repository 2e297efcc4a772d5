/*
 * Checks the binary format in which a graph is saved, both byte by byte and by reading it back.
 * The tests build a PlotView, encode it and either look at fixed offsets or decode the bytes and
 * encode the result again; equal bytes mean that nothing was lost. Damaged input must give a null
 * view. Formula definitions and the error flag are global, so the fixture resets the formula and
 * plot state before each test.
 */
#include <gtest/gtest.h>

#include <random>

#include "formula/formula.h"
#include "formula/state.h"
#include "output/own_files.h"
#include "output_fixture.h"
#include "plot/plot_state.h"

namespace vdx::output {
namespace {

namespace f = vdx::formula;

// Reads a signed 16-bit number, low byte first: 0x38 0x27 gives 10040 and 0xFF 0xFF gives -1. The
// caller makes sure that at + 1 is inside the data.
int I16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

double Real6At(const std::vector<std::uint8_t>& b, std::size_t at) {
  f::Real6::Bytes bytes;
  std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(at), 6, bytes.begin());
  return f::Real6::FromBytes(bytes).Value();
}

// Counterpart of I16At. Values beyond 16 bits lose their upper part, so 39306 is read back as
// -26230.
void PutI16At(std::vector<std::uint8_t>& b, std::size_t at, int v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

class DataFileTest : public OutputTest {
 protected:
  // The base class sets up first, then the globals are cleared; otherwise a function defined by
  // one test could still be known in the next.
  void SetUp() override {
    OutputTest::SetUp();
    f::ResetFormulaState();
    plot::ResetPlotState();
  }

  static std::unique_ptr<plot::PlotView> View() {
    return std::make_unique<plot::PlotView>(10, 10, 600, 400, plot::PlotView::kCommand, -10.0, -5.0,
                                            10.0, 5.0);
  }
};

// Offset at which the part of variable length begins; everything before it has a fixed place.
constexpr std::size_t kFunctionTexts = 235;

TEST_F(DataFileTest, EmptyGraphHasTheTableLayout) {
  const auto view = View();
  const auto b = EncodeDataFile(*view);
  // Adds up to 252 bytes. The test stops here on a mismatch because the lines below index the data
  // directly.
  ASSERT_EQ(b.size(), kFunctionTexts + 4 + 6 + 2 + 1 + 4);
  EXPECT_EQ(I16At(b, 0), 10040);
  EXPECT_EQ(I16At(b, 12), 1000);  // the plot object's command
  // These bounds are exact in the six-byte format, so plain equality is enough.
  EXPECT_EQ(Real6At(b, 20), -10.0);
  EXPECT_EQ(Real6At(b, 26), -5.0);
  EXPECT_EQ(Real6At(b, 32), 10.0);
  EXPECT_EQ(Real6At(b, 38), 5.0);
  EXPECT_GT(Real6At(b, 44), 0.0);  // ScaleX in the place of stepx
  for (std::size_t k = kFunctionTexts; k < kFunctionTexts + 4; ++k) EXPECT_EQ(b[k], 0);
  EXPECT_EQ(I16At(b, 239), 0);                                 // collection count
  EXPECT_EQ(I16At(b, 243), 5);                                 // delta
  EXPECT_EQ(I16At(b, 245), 0);                                 // FormulaCount
  for (std::size_t k = 248; k < 252; ++k) EXPECT_EQ(b[k], 0);  // no points
  for (std::size_t k = 230; k < 235; ++k) EXPECT_LE(b[k], 1);  // flags
}

TEST_F(DataFileTest, FunctionsAndPointsRoundTripToTheSameBytes) {
  auto view = View();
  for (const char* text : {"x^2-4", "sin(2*x)"}) {
    f::Text255 t = text;
    // The error flag is global; clearing it keeps an earlier error from being taken for one of
    // this function.
    f::MathError = false;
    ASSERT_TRUE(view->AddFunction(t));
  }
  view->AppendPoint(1.0, 2.0);
  view->AppendPoint(-3.5, 0.25);
  const auto b = EncodeDataFile(*view);
  ASSERT_NE(b[kFunctionTexts], 0);
  // The newest text comes first: "SIN(2*X)" as counted text and Marked.
  EXPECT_EQ(b[239], 9);
  EXPECT_EQ(b[240], 8);
  EXPECT_EQ(std::string(b.begin() + 241, b.begin() + 249), "SIN(2*X)");
  const auto loaded = DecodeDataFile(b);
  ASSERT_TRUE(loaded);
  // Comparing the encoded bytes covers every stored field at once, without a comparison for the
  // view itself.
  EXPECT_EQ(EncodeDataFile(*loaded), b);
  EXPECT_EQ(loaded->FormulaCount(), 6);
  ASSERT_EQ(loaded->Points().size(), 2u);
  EXPECT_EQ(loaded->Points()[1].y.Value(), 0.25);
  f::MathError = false;
  // Index 0 is the function added first, 3^2-4 = 5, although the stored texts start with the
  // newest.
  EXPECT_EQ(loaded->Curves().FormulaAt(0)->Evaluate(3.0).Value(), 5.0);
}

// As many functions as can be added, each of about 250 characters with a long derivative,
// and as many points: the file saved is read again.
TEST_F(DataFileTest, TheLargestGraphThatCanBeMadeSavesAFileThatLoads) {
  auto view = View();
  std::string terms;
  // 41 terms of 6 characters make 246, which leaves room for the number appended below. That
  // number makes each function different.
  for (int i = 0; i < 41; ++i) terms += "2*X^2+";
  for (std::size_t i = 0; i < plot::CurveSet::kMaxFunctions; ++i) {
    f::Text255 t = terms + std::to_string(i);
    ASSERT_TRUE(view->AddFunction(t)) << i;
  }
  for (std::size_t i = 0; i < plot::PlotView::kMaxPoints; ++i) view->AppendPoint(1.0, 2.0);
  ASSERT_TRUE(WriteDataFile("LEKTION.DAT", *view));
  // Guards the test itself: a much smaller file would mean that the graph was not really near its
  // limits.
  EXPECT_GT(std::filesystem::file_size("LEKTION.DAT"), 5'000'000u);
  const auto loaded = ReadDataFile("LEKTION.DAT");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(EncodeDataFile(*loaded), EncodeDataFile(*view));
}

// G is undefined when the file is read, so G(X)+1 could not be compiled again. Loading has to rely
// on the stored formulas.
TEST_F(DataFileTest, StoredFormulasLoadEvenWhenTheirTextNoLongerCompiles) {
  f::MathError = false;
  f::DefineFunction("G", "X^3");
  auto view = View();
  f::Text255 t = "G(X)+1";
  ASSERT_TRUE(view->AddFunction(t));
  const auto b = EncodeDataFile(*view);
  f::ResetFormulaState();  // G is gone
  const auto loaded = DecodeDataFile(b);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(EncodeDataFile(*loaded), b);
}

TEST_F(DataFileTest, ShortForeignAndRandomFilesAreRefused) {
  auto view = View();
  f::Text255 t = "x^3-3*x";
  ASSERT_TRUE(view->AddFunction(t));
  view->AppendPoint(1.0, 1.0);
  const auto b = EncodeDataFile(*view);
  // Tries every shorter length from 0 up, so a cut inside any field has to be noticed.
  for (std::size_t n = 0; n < b.size(); ++n)
    ASSERT_FALSE(DecodeDataFile(std::span(b.data(), n))) << n;
  auto longer = b;
  longer.push_back(0);
  EXPECT_FALSE(DecodeDataFile(longer));
  auto foreign = b;
  // Clears the high byte of the leading 10040, leaving 56.
  foreign[1] = 0;
  EXPECT_FALSE(DecodeDataFile(foreign));
  // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    auto noisy = b;
    noisy[rng() % noisy.size()] = static_cast<std::uint8_t>(rng());
    DecodeDataFile(noisy);  // loads or is refused; never harms
  }
}

// Only the right and lower edges, at offsets 6 and 8, are overwritten. -1 still loads even though
// it lies left of and above the view's start at 10; values far off the screen in either direction
// do not.
TEST_F(DataFileTest, BoundsThatLeaveTheScreenAreRefused) {
  const auto b = EncodeDataFile(*View());
  const struct {
    int x2, y2;
    bool loads;
  } cases[] = {{639, 479, true},
               {-1, -1, true},
               {31410, 39306, false},
               {2000, 400, false},
               {600, -2000, false}};
  for (const auto& c : cases) {
    auto patched = b;
    PutI16At(patched, 6, c.x2);
    PutI16At(patched, 8, c.y2);
    EXPECT_EQ(DecodeDataFile(patched) != nullptr, c.loads) << c.x2 << " " << c.y2;
  }
}

}  // namespace
}  // namespace vdx::output
