#include "platform/services.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "support/device_fixture.h"
#include "support/scratch_folder.h"

namespace vdx::platform {
namespace {

using test::DeviceTest;

struct Press {
  KeyBytes key;
  bool repeat;
};

// A backend that reports its keys at once, as a quick typist, a paste or a held key does;
// its clock runs only while the services sleep.
struct Burst : Backend {
  std::vector<Press> presses;
  std::uint64_t now = 0;
  bool Pump(InputSink& sink) override {
    for (const Press& p : presses) sink.KeyPressed(p.key.first, p.key.second, p.repeat);
    const bool reported = !presses.empty();
    presses.clear();
    return reported;
  }
  void Sleep(int ms, InputSink& sink) override {
    now += static_cast<std::uint64_t>(ms);
    sink.QuitRequested();
  }
  std::uint64_t NowMs() const override { return now; }
  void WarpPointer(int, int) override {}
  void SetPointerVisible(bool) override {}
};

// Services driven by a headless script.
class ScriptTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ResetServices();
  }
  void TearDown() override { ResetServices(); }
  HeadlessBackend& Run(const std::string& script) {
    auto backend = std::make_unique<HeadlessBackend>(HeadlessBackend::FromString(script));
    // Taken before the move, which leaves the pointer empty. The services then own the backend, so
    // the reference is good only until another one is set or the services are reset.
    HeadlessBackend& ref = *backend;
    SetBackend(std::move(backend));
    return ref;
  }
  // Reads until the script has ended and its keys are used up. A key is one byte, or a zero
  // followed by a second byte for keys without a character.
  std::vector<KeyBytes> ReadAllKeys() {
    std::vector<KeyBytes> keys;
    while (true) {
      const std::uint8_t first = ReadKeyByte();
      // A zero byte starts an extended key but is also what a read returns after a quit request.
      // It means the end only if quit was requested and no second byte is waiting.
      if (first == 0 && QuitRequested() && !KeyWaiting()) return keys;
      keys.push_back({first, first == 0 ? ReadKeyByte() : std::uint8_t{0}});
    }
  }
};

TEST_F(ScriptTest, ScriptedKeysArriveAsBiosCodes) {
  Run("text äöüß a€\nkey Alt+O\nkey Shift+Tab\nkey F1\nkey Ctrl+F1\nkey Alt+1\nkey Enter\n"
      "key Esc\nkey Alt+X\nkey F10\nkey Del\nkey Alt+0\n");
  const std::vector<KeyBytes> expected = {
      // A character code page 437 lacks is typed as "?", so the user sees it was not taken.
      {132, 0}, {148, 0}, {129, 0}, {225, 0}, {' ', 0}, {'a', 0}, {'?', 0}, {0, 24}, {0, 15},
      {0, 59},  {0, 94},  {0, 120}, {13, 0},  {27, 0},  {0, 45},  {0, 68},  {0, 83}, {0, 129}};
  EXPECT_EQ(ReadAllKeys(), expected);
}

TEST_F(ScriptTest, ReadKeyCodeSetsTheExtendedFlagAndKeysComeOneAtATime) {
  Run("key Alt+C\ntext xy\n");
  const KeyCode alt = ReadKeyCode();
  // The two bytes 0 and 46 are folded into one code with the extended flag set.
  EXPECT_EQ(alt.code, 46);
  EXPECT_TRUE(alt.extended);
  // Typed keys are paced like a person's, so discarding pending keys loses none.
  EXPECT_EQ(ReadKeyCode().code, 'x');
  const KeyCode y = ReadKeyCode();
  EXPECT_EQ(y.code, 'y');
  EXPECT_FALSE(y.extended);
}

TEST_F(ScriptTest, ReadKeyCodeKeepsTypedKeysAndDropsWaitingRepeats) {
  auto burst = std::make_unique<Burst>();
  // Held Up arrow, then "x^2" typed quickly with a repeat of "x" among it.
  burst->presses = {{{0, 72}, false}, {{0, 72}, true},   {{0, 72}, true},  {{'x', 0}, false},
                    {{'x', 0}, true}, {{'^', 0}, false}, {{'2', 0}, false}};
  SetBackend(std::move(burst));
  ASSERT_TRUE(KeyWaiting());
  std::vector<KeyBytes> read;
  while (KeyWaiting()) {
    const KeyCode key = ReadKeyCode();
    read.push_back(key.extended ? KeyBytes{0, key.code} : KeyBytes{key.code, 0});
  }
  const std::vector<KeyBytes> expected = {{0, 72}, {'x', 0}, {'^', 0}, {'2', 0}};
  EXPECT_EQ(read, expected);
}

TEST_F(ScriptTest, AKeyBurstIsKeptWholeAndReadWithoutPauses) {
  auto burst = std::make_unique<Burst>();
  std::vector<KeyBytes> typed;
  for (int i = 0; i < 40; ++i) {
    typed.push_back(i % 10 == 9 ? KeyBytes{0, key::kRight}
                                : KeyBytes{static_cast<std::uint8_t>('a' + i % 26), 0});
    burst->presses.push_back({typed.back(), false});
  }
  // Past the old buffer's size, repeats of a held key still give way.
  burst->presses.push_back({{'z', 0}, true});
  const Burst& clock = *burst;
  SetBackend(std::move(burst));
  std::vector<KeyBytes> read;
  // The application loop's round: the mouse, then a key when one waits.
  while (MousePoll(), KeyWaiting()) {
    const KeyCode key = ReadKeyCode();
    read.push_back(key.extended ? KeyBytes{0, key.code} : KeyBytes{key.code, 0});
  }
  EXPECT_EQ(read, typed);
  // Once the program reads them, nothing sleeps while keys are waiting: only the round that
  // finds the first key and the one that finds none left may.
  EXPECT_LE(clock.now, 60U);
}

TEST_F(ScriptTest, ClickArrivesAtItsPositionAndNeedsStatusSelection) {
  Run("click 120 80\nwait 100\n");
  // Without this call polls would not follow the mouse, as the end of this test shows.
  MouseSelectStatus();
  MouseState seen{};
  // The click arrives after some polls, not at a fixed one, so the loop is bounded and stops at
  // the first pressed button.
  for (int i = 0; i < 100 && seen.buttons == 0; ++i) seen = MousePoll();
  EXPECT_EQ(seen.x, 120);
  EXPECT_EQ(seen.y, 80);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_TRUE(MouseInRect(119, 79, 121, 81));
  // The pointer is at x = 120, which equals the left edge and so counts as outside.
  EXPECT_FALSE(MouseInRect(120, 79, 121, 81));  // strictly inside only
  for (int i = 0; i < 100 && seen.buttons != 0; ++i) seen = MousePoll();
  EXPECT_EQ(seen.buttons, 0);
  // Showing the pointer ends status reading: polls keep the last position.
  MouseShow();
  MouseSetPosition(5, 5);
  // The new position 5,5 is stored but not yet reported; selecting status again makes it visible.
  EXPECT_EQ(MousePoll().x, 120);
  MouseSelectStatus();
  EXPECT_EQ(MousePoll().x, 5);
}

// Reports the given button states, all in one pump.
class BurstBackend : public Backend {
 public:
  explicit BurstBackend(std::vector<int> states) : states_(std::move(states)) {}
  bool Pump(InputSink& sink) override {
    // Each state is a set of bits, 1 for the left button and 2 for the right, so 3 means both are
    // down.
    for (int buttons : states_) sink.ButtonsChanged(buttons);
    const bool reported = !states_.empty();
    states_.clear();
    return reported;
  }
  // Delivers the states here as well, so they arrive whether the services pump or sleep first.
  void Sleep(int, InputSink& sink) override { Pump(sink); }
  std::uint64_t NowMs() const override { return 0; }
  void WarpPointer(int, int) override {}
  void SetPointerVisible(bool) override {}

 private:
  std::vector<int> states_;
};

TEST_F(ScriptTest, EveryPressCountsThoughTheButtonLooksHeld) {
  MouseSelectStatus();
  SetBackend(std::make_unique<BurstBackend>(std::vector<int>{1, 0, 1}));
  MouseState m = MousePoll();
  EXPECT_EQ(m.buttons, 1);
  // Comparing only the state before and after the pump would show one press; the release in
  // between makes it two.
  EXPECT_EQ(m.presses, 2u);
  // The right button joins the held left one: one press more.
  SetBackend(std::make_unique<BurstBackend>(std::vector<int>{3, 1}));
  m = MousePoll();
  // The right button is already up again by the end of the pump, but its press has not been seen
  // yet, so the poll still reports 3.
  EXPECT_EQ(m.buttons, 3);
  // The count runs on across the change of backend: two from before plus the right button. The
  // left one was held throughout and adds nothing.
  EXPECT_EQ(m.presses, 3u);
}

TEST_F(ScriptTest, APeekLeavesAPressAndReleaseForTheNextPoll) {
  MouseSelectStatus();
  SetBackend(std::make_unique<BurstBackend>(std::vector<int>{1, 0}));
  // Press and release came in one pump. The peek shows the press without using it up, the first
  // poll takes it and the second sees the release.
  EXPECT_EQ(MousePeek().buttons, 1);
  EXPECT_EQ(MousePoll().buttons, 1);
  EXPECT_EQ(MousePoll().buttons, 0);
}

TEST_F(ScriptTest, AClickAfterAKeyComesOnceTheKeyWasRead) {
  Run("key F4\nclick 120 80\n");
  MouseSelectStatus();
  // The script holds the click back while F4 is unread, so the program can react to the key first.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(MousePoll().buttons, 0) << i;
  // Function key codes are consecutive, so F4 is three above F1.
  EXPECT_EQ(ReadKeyCode().code, key::kF1 + 3);
  MouseState seen{};
  for (int i = 0; i < 10 && seen.buttons == 0; ++i) seen = MousePoll();
  EXPECT_EQ(seen.buttons, 1);
}

TEST_F(ScriptTest, RightClickAndRangeConfinement) {
  Run("move 600 400\nrclick 630 470\nwait 100\n");
  MouseSetRange(10, 10, 300, 200);
  MouseSelectStatus();
  MouseState m{};
  for (int i = 0; i < 100 && m.buttons == 0; ++i) m = MousePoll();
  EXPECT_EQ(m.buttons, 2);
  // The script clicks at 630,470, outside the range, and the position is pulled to the nearest
  // corner, 300,200.
  EXPECT_EQ(m.x, 300);
  EXPECT_EQ(m.y, 200);
}

TEST_F(ScriptTest, KeysTheProgramDoesNotReadDoNotStopTheScript) {
  // Typed while the program waits for a click: the click after them still comes.
  Run("text abc\nclick 100 50\n");
  MouseSelectStatus();
  MouseState m{};
  // The script holds the click back for unread keys, but not for ever, so many polls are allowed.
  // Checking for quit ends the loop early if the script finishes without a click.
  for (int i = 0; i < 100000 && m.buttons == 0 && !QuitRequested(); ++i) m = MousePoll();
  EXPECT_EQ(m.buttons, 1);
  EXPECT_EQ(m.x, 100);
  // The typed keys are still queued; the click did not discard them.
  EXPECT_TRUE(KeyWaiting());
}

TEST_F(ScriptTest, WaitAdvancesTheVirtualClockAtOnce) {
  // Longer than the wait below, so the script is still running afterwards and has not requested
  // quit.
  Run("wait 100000\n");
  const auto start = NowMs();
  WaitMs(5000);
  // The clock is virtual and moves by exactly the time waited, without real delay.
  EXPECT_EQ(NowMs() - start, 5000u);
  EXPECT_FALSE(QuitRequested());
}

// Notches add up until taken, where the pointer was at the last of them; a wheel spun while
// nothing reads it keeps a few.
TEST_F(ScriptTest, WheelNotchesAddUpWithThePointerOfTheLast) {
  HeadlessBackend& backend =
      Run("wheel 10 20 2\nwheel 30 40 -5\nwheel 1 2\nwait 100\nwheel 5 5 100\nwait 100\n");
  EXPECT_EQ(backend.Errors().size(), 1u) << "a wheel line without notches";
  WaitMs(50);
  const WheelTurn turn = TakeWheel();
  EXPECT_EQ(turn.notches, -3);
  EXPECT_EQ(turn.x, 30);
  EXPECT_EQ(turn.y, 40);
  EXPECT_EQ(TakeWheel().notches, 0);
  WaitMs(150);
  EXPECT_EQ(TakeWheel().notches, 16);
}

TEST_F(ScriptTest, ScriptEndRequestsQuitAndUnknownLinesAreReported) {
  HeadlessBackend& backend = Run("key Nonsense\nfly 1 2\n# a comment\n\nquit\n");
  // The unknown key name and the unknown command count as errors; the comment and the empty line
  // do not.
  EXPECT_EQ(backend.Errors().size(), 2u);
  // With quit requested and no key left, a read returns 0 at once instead of blocking.
  EXPECT_EQ(ReadKeyByte(), 0);
  EXPECT_TRUE(QuitRequested());
}

TEST_F(ScriptTest, ScriptFileIsReadAndAMissingOneRefused) {
  const test::ScratchFolder folder("vdx_script");
  std::ofstream(folder / "run.txt") << "key F2\r\nquit\r\n";
  HeadlessBackend backend;
  EXPECT_FALSE(HeadlessBackend::FromFile((folder / "missing.txt").string(), backend));
  ASSERT_TRUE(HeadlessBackend::FromFile((folder / "run.txt").string(), backend));
  EXPECT_TRUE(backend.Errors().empty());
  SetBackend(std::make_unique<HeadlessBackend>(std::move(backend)));
  const KeyCode key = ReadKeyCode();
  EXPECT_EQ(key.code, 60);
  EXPECT_TRUE(key.extended);
}

TEST_F(ScriptTest, ShotWritesAPngThatIdentifyReadsAs640x480) {
  const test::ScratchFolder folder("vdx_shot");
  const std::string file = folder.In("shot.png");
  dev.SetFill(1, 4);
  dev.FillRect(0, 0, 100, 100);
  HeadlessBackend& backend = Run("shot " + file + "\n");
  WaitMs(10);
  ASSERT_EQ(backend.Shots().size(), 1u);
  ASSERT_TRUE(std::filesystem::exists(file));
  if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "no identify";
  const std::string out = file + ".txt";
  ASSERT_EQ(std::system(("identify -format '%w x %h' " + file + " > " + out).c_str()), 0);
  std::ifstream in(out);
  std::string size((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(size, "640 x 480");
}

TEST(Keys, NamesOfTheScriptFormat) {
  // Names are matched without regard to case.
  EXPECT_EQ(KeyByName("alt+z"), (KeyBytes{0, 44}));
  EXPECT_EQ(KeyByName("PgDn"), (KeyBytes{0, 81}));
  EXPECT_EQ(KeyByName("Shift+F2"), (KeyBytes{0, 85}));
  EXPECT_EQ(KeyByName("Alt+F1"), (KeyBytes{0, 104}));
  EXPECT_EQ(KeyByName("Alt+9"), (KeyBytes{0, 128}));
  // Ctrl with a letter gives a plain control character, C being the third letter, and not an
  // extended key.
  EXPECT_EQ(KeyByName("Ctrl+C"), (KeyBytes{3, 0}));
  EXPECT_EQ(KeyByName("F11"), std::nullopt);
  // A modifier without a key after it names nothing.
  EXPECT_EQ(KeyByName("Alt+"), std::nullopt);
}

}  // namespace
}  // namespace vdx::platform
