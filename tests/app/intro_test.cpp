#include "app/intro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/program_fixture.h"
#include "platform/graphics_device.h"
#include "platform/headless/headless_backend.h"
#include "platform/services.h"

namespace vdx::app {
namespace {

using platform::Device;

// The device open on a black screen, the clock at 0, input from the script (which keeps
// the program from ending for a minute and more).
class IntroTest : public ::testing::Test {
 protected:
  static constexpr const char* kIdle = "wait 100000\n";
  void SetUp() override { Use(kIdle); }
  void TearDown() override {
    Device().CloseDevice();
    platform::ResetServices();
  }
  void Use(const std::string& script) {
    platform::ResetServices();
    platform::SetBackend(
        std::make_unique<platform::HeadlessBackend>(platform::HeadlessBackend::FromString(script)));
    ASSERT_TRUE(Device().OpenDevice(""));
  }
  static int Pixel(int x, int y) {
    return Device().PagePixels(0)[static_cast<std::size_t>(y) * 640 + x];
  }
  static int CountOf(int colour) {
    const auto pixels = Device().PagePixels(0);
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }
};

TEST_F(IntroTest, FrameBlinkPausesOncePerColourAndNotAtAllForAnEmptyRange) {
  IntroClock clock(false);
  FrameBlink(clock, 10, 10, 20, 20, 5, 5);
  EXPECT_EQ(platform::NowMs(), 300u);
  EXPECT_EQ(Pixel(10, 15), 5);
  FrameBlink(clock, 10, 10, 20, 20, 6, 5);
  EXPECT_EQ(platform::NowMs(), 300u);
  FrameBlink(clock, 0, 0, 639, 479, 0, 15);
  EXPECT_EQ(platform::NowMs(), 300u + 16 * 300);
  EXPECT_EQ(Pixel(0, 0), 15);
}

TEST_F(IntroTest, BurstsPauseAfterEveryRingOrSquareAndAnOddRadiusStartsTheEvenSeriesBelowIt) {
  struct Case {
    const char* name;
    void (*burst)(IntroClock&, int, int, int, int, int, int, int, int);
    int n;
    std::uint64_t pauses;
  };
  // r1 = 11: radii 1..11 (squares 0..11), then 10, 12, .., 60.
  const Case cases[] = {{"rings", RingBurst, 1, 11 + 26},
                        {"squares", SquareBurst, 1, 12 + 26},
                        {"two rings", RingBurst, 2, 2 * (11 + 26)},
                        {"none", RingBurst, 0, 0}};
  for (const Case& c : cases) {
    Use(kIdle);
    IntroClock clock(false);
    c.burst(clock, 200, 200, 100, 0, 11, 60, c.n, 3);
    EXPECT_EQ(platform::NowMs(), 5 * c.pauses) << c.name;
  }
  // The square of radius 10 belongs to the even series, 11 to the first.
  Use(kIdle);
  IntroClock clock(false);
  SquareBurst(clock, 200, 200, 0, 0, 11, 60, 1, 3);
  EXPECT_EQ(Pixel(189, 200), 3);
  EXPECT_EQ(Pixel(200 + 60, 200), 3);
  EXPECT_EQ(Pixel(200 + 61, 200), 0);
}

TEST_F(IntroTest, AWordOfNineLettersEndsAtX540AndEightyPixelsLower) {
  IntroClock clock(false);
  IntroText(clock, 100, 50, 55, 10, BurstKind::Rings, 1, 4, "MERIDOSTA", 1, 14);
  // The last letter, an A, is written over its burst around (540, 130).
  bool blueNearLast = false;
  for (int y = 110; y <= 150; ++y)
    for (int x = 525; x <= 555; ++x) blueNearLast = blueNearLast || Pixel(x, y) == 1;
  EXPECT_TRUE(blueNearLast);
  EXPECT_EQ(Pixel(540 + 60, 130), 14);  // the outer ring of the last burst
  EXPECT_EQ(Device().CurrentTextAlign(), (platform::TextAlign{0, 2}));
}

TEST_F(IntroTest, TheWholeIntroEndsOnALightGreyScreen) {
  IntroClock clock(true);
  PlayIntro(clock);
  EXPECT_FALSE(clock.Skipped());
  EXPECT_EQ(CountOf(7), 640 * 480);
  // Two blinking frames and the wipe alone take 12.4 s.
  EXPECT_GT(platform::NowMs(), 12400u);
}

TEST_F(IntroTest, AKeyOrAClickSkipsToTheEndAndTheKeyStaysForTheStartUpToDrop) {
  for (const std::string input : {"key Enter", "click 10 10"}) {
    Use("wait 1000\n" + input + "\nwait 60000\n");
    IntroClock clock(true);
    PlayIntro(clock);
    EXPECT_TRUE(clock.Skipped()) << input;
    EXPECT_LT(platform::NowMs(), 2000u) << input;
    EXPECT_EQ(CountOf(7), 640 * 480) << input;
    EXPECT_EQ(platform::KeyWaiting(), input == "key Enter");
  }
}

TEST_F(IntroTest, WithoutSkippingAKeyDoesNotShortenTheIntro) {
  Use("wait 1000\nkey Enter\nwait 100000\n");
  IntroClock clock(false);
  PlayIntro(clock);
  EXPECT_FALSE(clock.Skipped());
  EXPECT_GT(platform::NowMs(), 12400u);
}

// The key that skipped the intro never reaches the first page.
TEST_F(ProgramTest, AKeyTypedDuringTheIntroIsDiscardedBeforeTheToolkitStarts) {
  Start("wait 1000\ntext 7\nwait 100\n", true);
  EXPECT_FALSE(platform::KeyWaiting());
  EXPECT_LT(platform::NowMs(), 3000u);
  EXPECT_EQ(Text(page::kInput, 105), "sin(x)");
}

}  // namespace
}  // namespace vdx::app
