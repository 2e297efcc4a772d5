/*
 * Plays the title sequence straight onto the graphics device and returns when it has ended.
 * PlayIntro runs the steps in a fixed order and passes one IntroClock through all of them. The
 * clock does the waiting and also notices an interruption, so the loops, which test Skipped()
 * between drawings, stop soon after a key, a click or a closed window. Rings and squares share one
 * template and differ in the drawing call and the first radius.
 */
#include "app/intro.h"

#include "platform/graphics_device.h"
#include "platform/services.h"

namespace vdx::app {

namespace {

using platform::Device;

constexpr int kOuterRadius = 60;
constexpr int kBurstPauseMs = 5;
constexpr int kFramePauseMs = 300;
constexpr int kTriplexFont = 1;
constexpr int kWipeSteps = 560;
constexpr int kLightGrey = 7;
constexpr std::uint64_t kLookIntervalMs = 50;

bool UserInterrupted() {
  platform::MouseSelectStatus();
  return platform::KeyWaiting() || platform::MousePoll().buttons != 0;
}

// At each letter position the radius grows one by one from firstRadius to r1, then in even steps
// up to r2. With r1 = 13 and r2 = 60, k runs from 6 to 30, so the second part starts at 12 and
// ends at 60.
template <class Shape>
void Burst(IntroClock& clock, int x, int y, int dx, int dy, int firstRadius, int r1, int r2, int n,
           int colour, Shape shape) {
  if (clock.Skipped()) return;
  Device().SetDrawColor(colour);
  for (int letter = 0; letter < n && !clock.Skipped(); ++letter) {
    for (int r = firstRadius; r <= r1 && !clock.Skipped(); ++r) {
      shape(x, y, r);
      clock.Pause(kBurstPauseMs);
    }
    for (int k = r1 / 2; k <= r2 / 2 && !clock.Skipped(); ++k) {
      shape(x, y, 2 * k);
      clock.Pause(kBurstPauseMs);
    }
    x += dx;
    y += dy;
  }
}

}  // namespace

void IntroClock::Pause(int ms) {
  if (skipped_) return;
  platform::WaitMs(ms);
  // A closed window ends the intro even when skippable_ is false; keys and mouse buttons count
  // just when it is true.
  if (platform::QuitRequested()) skipped_ = true;
  // Looking at the devices now and then only: a poll right after another one waits.
  const std::uint64_t now = platform::NowMs();
  if (!skippable_ || now - lastLook_ < kLookIntervalMs) return;
  lastLook_ = now;
  if (UserInterrupted()) skipped_ = true;
}

void FrameBlink(IntroClock& clock, int x1, int y1, int x2, int y2, std::uint8_t firstColour,
                std::uint8_t lastColour) {
  for (int colour = firstColour; colour <= lastColour && !clock.Skipped(); ++colour) {
    Device().SetDrawColor(colour);
    Device().DrawRect(x1, y1, x2, y2);
    clock.Pause(kFramePauseMs);
  }
}

void RingBurst(IntroClock& clock, int x, int y, int dx, int dy, int r1, int r2, int n, int colour) {
  Burst(clock, x, y, dx, dy, 1, r1, r2, n, colour,
        [](int cx, int cy, int r) { Device().DrawCircle(cx, cy, r); });
}

void SquareBurst(IntroClock& clock, int x, int y, int dx, int dy, int r1, int r2, int n,
                 int colour) {
  Burst(clock, x, y, dx, dy, 0, r1, r2, n, colour,
        [](int cx, int cy, int r) { Device().DrawRect(cx - r, cy - r, cx + r, cy + r); });
}

void IntroText(IntroClock& clock, int x, int y, int dx, int dy, BurstKind kind, int font, int size,
               std::string_view text, int textColour, int burstColour) {
  if (clock.Skipped()) return;
  auto& device = Device();
  device.SetFont(font, 0, size);
  device.SetTextAlign(1, 1);
  const int r1 = device.TextPixelHeight(text) / 2 + 4;
  const int letters = static_cast<int>(text.size());
  if (kind == BurstKind::Rings) {
    RingBurst(clock, x, y, dx, dy, r1, kOuterRadius, letters, burstColour);
  } else {
    SquareBurst(clock, x, y, dx, dy, r1, kOuterRadius, letters, burstColour);
  }
  if (!clock.Skipped()) {
    for (char letter : text) {
      device.SetDrawColor(textColour);
      device.DrawText(x, y, std::string_view(&letter, 1));
      x += dx;
      y += dy;
    }
  }
  // Reached after a skip part-way through as well, so the alignment set above does not outlast the
  // call.
  device.SetTextAlign(0, 2);
}

void DiagonalWipe(IntroClock& clock, int colour) {
  auto& device = Device();
  device.SetDrawColor(colour);
  // The first line covers x + y = i and the second x + y = 1118 - i. They meet at i = 559, so
  // running to 560 leaves no diagonal of the 640 by 480 screen undrawn.
  for (int i = 0; i <= kWipeSteps && !clock.Skipped(); ++i) {
    device.DrawLine(0, i, i, 0);
    device.DrawLine(639, 479 - i, 639 - i, 479);
    clock.Pause(kBurstPauseMs);
  }
}

void PlayIntro(IntroClock& clock) {
  FrameBlink(clock, 0, 0, 639, 479, 0, 15);
  IntroText(clock, 100, 50, 55, 10, BurstKind::Rings, kTriplexFont, 4, "MERIDOSTA", 1, 14);
  IntroText(clock, 127, 200, 55, 10, BurstKind::Squares, kTriplexFont, 4, "PRESENTS", 7, 4);
  IntroText(clock, 100, 350, 55, 10, BurstKind::Rings, kTriplexFont, 4, "VORLANDIX", 14, 3);
  FrameBlink(clock, 0, 0, 639, 479, 0, 15);
  DiagonalWipe(clock, kLightGrey);
  // An interrupted wipe covers part of the screen at most, so the rest is filled in one step with
  // the wipe's colour.
  if (clock.Skipped()) {
    Device().SetFill(1, kLightGrey);
    Device().FillRect(0, 0, 639, 479);
  }
}

}  // namespace vdx::app
