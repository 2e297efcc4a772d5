#pragma once

#include <cstdint>
#include <string_view>

// The animated title played on the black screen before the toolkit starts.
namespace vdx::app {

// The intro's pauses. Invariant: once the user pressed a key or a mouse button (or the
// window was closed), every further pause returns at once and Skipped() stays true, so the
// intro runs to its end without drawing; the key itself stays waiting for the start-up to
// discard.
class IntroClock {
 public:
  explicit IntroClock(bool skippable) : skippable_(skippable) {}
  void Pause(int ms);
  bool Skipped() const { return skipped_; }

 private:
  bool skippable_;
  bool skipped_ = false;
  std::uint64_t lastLook_ = 0;
};

enum class BurstKind : std::uint8_t { Rings = 1, Squares = 2 };

void FrameBlink(IntroClock& clock, int x1, int y1, int x2, int y2, std::uint8_t firstColour,
                std::uint8_t lastColour);
void RingBurst(IntroClock& clock, int x, int y, int dx, int dy, int r1, int r2, int n, int colour);
void SquareBurst(IntroClock& clock, int x, int y, int dx, int dy, int r1, int r2, int n,
                 int colour);
// text is code page 437.
void IntroText(IntroClock& clock, int x, int y, int dx, int dy, BurstKind kind, int font, int size,
               std::string_view text, int textColour, int burstColour);
void DiagonalWipe(IntroClock& clock, int colour);

// The whole sequence; a skipped intro leaves the screen as the played one ends.
void PlayIntro(IntroClock& clock);

}  // namespace vdx::app
