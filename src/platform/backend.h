#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vdx::platform {

// Where a backend reports input. Implemented by the services; backends never keep input
// state of their own beyond what they need to translate events.
class InputSink {
 public:
  virtual ~InputSink() = default;
  // One key: a code page 437 byte, or 0 and a scan code for an extended key. repeat marks
  // the keyboard's auto-repeat of a held key.
  virtual void KeyPressed(std::uint8_t first, std::uint8_t second, bool repeat) = 0;
  virtual void PointerMoved(int x, int y) = 0;   // framebuffer pixels
  virtual void ButtonsChanged(int buttons) = 0;  // bit 0 left, bit 1 right
  // The wheel turned by notches: positive towards the user (down a view), negative away.
  virtual void WheelTurned(int notches) = 0;
  virtual void QuitRequested() = 0;
  // For pacing scripted input like a person's: the program has read every key, and has
  // polled the mouse since the last button change.
  virtual bool KeysConsumed() const = 0;
  virtual bool ButtonsSeen() const = 0;
};

// A source of input, time and presentation. Invariants: NowMs never decreases; Pump never
// blocks; every call that waits also pumps, so the picture stays current.
class Backend {
 public:
  virtual ~Backend() = default;
  // Takes the pending input into sink and presents page 0 when it changed. True when
  // anything was reported.
  virtual bool Pump(InputSink& sink) = 0;
  // Waits up to ms (less when input arrives), pumping.
  virtual void Sleep(int ms, InputSink& sink) = 0;
  virtual std::uint64_t NowMs() const = 0;
  virtual void WarpPointer(int x, int y) = 0;
  // Keeps the real pointer within framebuffer pixels x1..x2, y1..y2 where the display can;
  // the services clamp the position they report either way.
  virtual void ConfinePointer(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
  virtual void SetPointerVisible(bool visible) = 0;
  // Before a computation that keeps the program from polling for a while: the picture is
  // shown now, where the display would otherwise show it only once the program polls.
  virtual void ShowNow(InputSink& /*sink*/) {}
  // The desktop's clipboard, as UTF-8 text; a backend without a desktop has none.
  virtual void PutClipboardText(const std::string& /*utf8*/) {}
  virtual std::optional<std::string> ClipboardText() { return std::nullopt; }
};

}  // namespace vdx::platform
