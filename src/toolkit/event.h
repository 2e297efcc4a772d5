#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics_device.h"

namespace vdx::toolkit {

class View;
class Group;
class Window;
class Application;
class Streamable;

// Commands the toolkit sends itself.
namespace command {
inline constexpr std::uint16_t kVerticalScroll = 10000;
inline constexpr std::uint16_t kHorizontalScroll = 10001;
inline constexpr std::uint16_t kOk = 10002;
inline constexpr std::uint16_t kCancel = 10003;
inline constexpr std::uint16_t kDelete = 10004;
// A menu's list closed without a choice; while it is tracked, that it showed help, whose
// display then stays where the list was.
inline constexpr std::uint16_t kMenuNoChoice = 10001;
inline constexpr std::uint16_t kMenuHelpShown = 10002;
inline constexpr std::uint16_t kWindowClosed = 10100;
inline constexpr std::uint16_t kWindowMoved = 10101;
inline constexpr std::uint16_t kComboChosen = 10200;
inline constexpr std::uint16_t kFrame = 11003;
inline constexpr std::uint16_t kTabUnderPointer = 65000;
}  // namespace command

// The one input-state record of an input step. Invariants: PressedViews is empty between
// steps; the view pointers never outlive their views (a view takes itself out on
// destruction).
struct EventRecord {
  std::uint16_t KeyCode = 0;
  bool KeyExtended = false;
  int MouseX = 0;
  int MouseY = 0;
  int MouseButtons = 0;
  std::uint16_t PendingCommand = 0;
  std::uint16_t Command = 0;
  View* CommandSource = nullptr;
  View* HitView = nullptr;
  bool EndModal = false;
  bool DirectCommand = false;
  bool RedrawRequest = false;
  bool DrawNow = false;
  std::string ChosenText;
  std::uint16_t CommandInfo = 0;
  std::vector<View*> PressedViews;  // the most recent last
};

struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Insets&) const = default;
};

// What the windowing code shares beyond Event.
struct WindowingState {
  Application* App = nullptr;
  Streamable* Clip = nullptr;
  int MaxX = platform::GraphicsDevice::kWidth - 1;
  int MaxY = platform::GraphicsDevice::kHeight - 1;
  // The active window's scroll origin, position and client insets.
  int OriginX = 0, OriginY = 0;
  int WindowX = 0, WindowY = 0;
  Insets ClientInsets;
  // The group whose client area anchored coordinates count from.
  Group* CurrentWindow = nullptr;
  // The window whose views the mouse wheel and Ctrl+C reach now: none while a menu or a box
  // lies over the screen.
  Group* WheelWindow = nullptr;
  platform::ClipView Viewport;
  bool PartialViews = false;
  std::vector<std::uint8_t> SavedUnder;
  std::uint16_t MainWindowNumber = 11000;
  // The printer device of the settings file.
  std::string PrinterPort = "LPT1";
  int NodeCounter = 0;
  // One input step works on one snapshot of the pointer and at most one key, however often
  // its routines poll: a click shorter than the step is not lost, and a key typed meanwhile
  // waits for the next step. Loops that follow the live pointer end the snapshot.
  bool InStep = false;
  bool StepKeyRead = false;  // or the step began without a key
  int StepX = 0, StepY = 0, StepButtons = 0;
  bool DeviceOpen = false;
  // Bytes the screen saves may take; tests lower it to act out a nearly full heap.
  std::size_t FreeMemory = SIZE_MAX;
  // A click that a modal loop did not use, for the next poll outside a step.
  bool ClickHandedBack = false;
  int HandedX = 0, HandedY = 0, HandedButtons = 0;
  // PollForInput reported the press that is still held (the one numbered UsedPress); it
  // shows again only after the buttons were up, unless the control it reached repeats while
  // held. LastPresses: the press count of the last live poll.
  bool PressUsed = false;
  std::uint32_t UsedPress = 0, LastPresses = 0;
};

}  // namespace vdx::toolkit
