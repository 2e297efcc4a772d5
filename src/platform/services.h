#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"

namespace vdx::platform {

struct MouseState {
  int x = 0, y = 0;
  int buttons = 0;  // bit 0 left, bit 1 right
  // Button presses since the services started: a new press shows even where the buttons
  // look held from one poll to the next.
  std::uint32_t presses = 0;
};

struct KeyCode {
  std::uint8_t code = 0;
  bool extended = false;
};

// Installs the backend every service uses from now on (the default is a headless backend
// with an empty script).
void SetBackend(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();
// Mouse, keyboard and quit state back to their start, the default backend installed.
void ResetServices();

// Mouse. MousePoll updates the position and buttons only after MouseSelectStatus; the
// other mouse calls end status reading, as the old driver's function selection did.
void MouseReset();
void MouseShow();
void MouseHide();
bool MouseVisible();
void MouseSelectStatus();
MouseState MousePoll();
// The live pointer, without taking its buttons: the next poll still sees a press made
// meanwhile.
MouseState MousePeek();
void MouseSetPosition(int x, int y);
void MouseSetRange(int x1, int y1, int x2, int y2);
// Strictly inside, for the last polled position.
bool MouseInRect(int x1, int y1, int x2, int y2);
// The wheel's notches turned since the last call (positive: towards the user) and where
// the pointer was at the last of them; taken. Pumps nothing: input stays in its order.
struct WheelTurn {
  int notches = 0;
  int x = 0, y = 0;
};
WheelTurn TakeWheel();

// The desktop's clipboard (UTF-8); none without a desktop.
void PutDesktopText(const std::string& utf8);
std::optional<std::string> DesktopText();

// Keyboard: code page 437 bytes; an extended key is 0 then its scan code.
bool KeyWaiting();
// Waits for a key; 0 once quitting was requested and no key is left.
std::uint8_t ReadKeyByte();
// One key; the auto-repeats waiting then are discarded, so a held key cannot run ahead of
// the program. Typed keys stay waiting.
KeyCode ReadKeyCode();

// Time.
void WaitMs(int ms);
// Before a computation that polls nothing for a while: the picture is shown now.
void ShowPictureNow();
std::uint64_t NowMs();

// The user closed the window or the script ended; the program should end its loops.
bool QuitRequested();

}  // namespace vdx::platform
