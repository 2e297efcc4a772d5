#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "colour_scheme.h"
#include "platform/graphics_device.h"

namespace vdx::toolkit {

class Group;
class View;

// Hides the pointer while a routine draws; shows it again with status reading selected.
class PointerHidden {
 public:
  PointerHidden();
  ~PointerHidden();
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;
};

// Position and buttons of the pointer into Event, in screen coordinates; during an input step
// those of the step's start.
void PollMouse();
// PollMouse for the loops that wait for the next input: a press shows once, a held button
// after that as none, so a control reports its command once per press.
void PollForInput();
// Between input steps, PollForInput also hands the wheel's notches to the innermost view
// under the pointer that scrolls, in the window WheelWindow names (dropping them without
// one). A scope names that window for as long as it lives.
class WheelScope {
 public:
  explicit WheelScope(Group* window);
  ~WheelScope();
  WheelScope(const WheelScope&) = delete;
  WheelScope& operator=(const WheelScope&) = delete;

 private:
  Group* saved_;
};

// Offers something to the innermost view at a screen point of the window WheelWindow names,
// then to the views around it, until take accepts; drawing goes to that window's client
// area. False when none took it.
bool OfferToViewAt(int screenX, int screenY, const std::function<bool(View&)>& take);

// The control pressed now repeats while the button is held: the held press shows again.
void RepeatWhileHeld();
// After PollMouse: true when the held press is one PollForInput has not reported yet; it is
// then taken, so the loops that wait for input do not see it again.
bool TakeNewPress();
// An input step begins with the pointer state Event holds and the key that waits, if any, or
// ends.
void BeginStep(bool keyWaiting);
void EndStep();
// The rest of the step follows the live pointer (loops that wait for the next click).
void FollowLivePointer();
// One key into KeyCode and KeyExtended; every further waiting key is dropped.
void ReadKey();
bool KeyIsWaiting();
void DiscardKeys();
// Clears KeyCode and KeyExtended.
void ConsumeKey();
// The extended key with that scan code is the step's key.
bool ExtendedKey(std::uint8_t scan);

// A click (screen coordinates) that a modal loop leaves to the window: the next poll outside
// a step reports it.
void HandBackClick(int x, int y, int buttons);

// Saves the rectangle (viewport coordinates) when the free memory holds it; otherwise false
// with the image empty.
bool SaveScreenRect(int x1, int y1, int x2, int y2, std::vector<std::uint8_t>& image);

// Strictly inside, for Event's pointer position.
bool MouseInside(int x1, int y1, int x2, int y2);

// The viewport with clipping, and the toolkit's copy of it.
void SetViewport(int x1, int y1, int x2, int y2);
void SetScreenViewport();
void RefreshViewport();
// The viewport reaching on to the screen's right and bottom edges, for what opens below a
// view and may leave its window.
void ExtendViewportToScreenEdges();

// Puts the viewport and the toolkit's copy back as they were when it goes out of scope.
class ViewportKept {
 public:
  ViewportKept();
  ~ViewportKept();
  ViewportKept(const ViewportKept&) = delete;
  ViewportKept& operator=(const ViewportKept&) = delete;

  // The viewport when it was made.
  const platform::ClipView& Saved() const { return saved_; }

 private:
  platform::ClipView saved_;
};

// The screen viewport for as long as it lives.
class ScreenViewport {
 public:
  ScreenViewport() { SetScreenViewport(); }

 private:
  ViewportKept kept_;
};

// The scheme's colour of a toolkit entry or one the program registered.
int SchemeColor(std::uint8_t entry);
// Fills without bevel, in the current viewport.
void FillArea(int x1, int y1, int x2, int y2, int color);

// Puts the step's PendingCommand, Command and CommandSource back when it goes out of scope,
// for drawing and pressing that happen on the side of a command. Invariant: no view dies
// during its scope.
class CommandsKept {
 public:
  CommandsKept();
  ~CommandsKept();
  CommandsKept(const CommandsKept&) = delete;
  CommandsKept& operator=(const CommandsKept&) = delete;

 private:
  std::uint16_t pending_;
  std::uint16_t command_;
  View* source_;
};

// Takes every view off PressedViews, most recent first, and releases it; clears
// KeyExtended.
void ReleasePressedViews();

}  // namespace vdx::toolkit
