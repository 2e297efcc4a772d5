#include "platform/services.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/directory_state.h"
#include "platform/graphics_device.h"
#include "platform/headless/headless_backend.h"
#include "platform/printer.h"

namespace vdx::platform {

namespace {

// Typed keys are all kept; a held key's repeats beyond the BIOS buffer's size are dropped.
constexpr std::size_t kRepeatBufferKeys = 16;
// Input wakes the window backend at once, so a long idle sleep costs no latency.
constexpr int kIdleSleepMs = 20;
constexpr std::uint64_t kBusyPollWindowMs = 30;
constexpr int kWaitSliceMs = 10;
// A program that read a key within this many polls is working through the waiting keys,
// not waiting for input; one that polls longer without reading (a mouse loop) is.
constexpr int kPollsPerKeyRound = 8;
// Notches kept for the program at most, either way: a wheel spun while nothing reads it
// does not scroll on for pages.
constexpr int kMaxWheelNotches = 16;

// The services' global state. Invariants: the live position lies inside the range; the key
// buffer holds whole keys (an extended key's two bytes together, both with the key's repeat
// mark); the backend is never null.
class Services final : public InputSink {
 public:
  Services() { Reset(); }

  void Reset() {
    backend = std::make_unique<HeadlessBackend>();
    keys.clear();
    range = {0, 0, GraphicsDevice::kWidth - 1, GraphicsDevice::kHeight - 1};
    liveX = GraphicsDevice::kWidth / 2;
    liveY = GraphicsDevice::kHeight / 2;
    liveButtons = latchedButtons = 0;
    presses = 0;
    wheel = {};
    polled = MouseState{liveX, liveY, 0, 0};
    statusSelected = false;
    visible = false;
    buttonsSeen = true;
    quit = false;
    pollsSinceKeyRead = kPollsPerKeyRound;
    lastPollMs = 0;
  }

  // Pumps the backend; a poll that finds nothing while the program polls in a loop sleeps
  // briefly, so waiting for input does not spin the CPU. A program working through waiting
  // keys is not waiting: it goes on at once.
  void Poll() {
    const bool reported = backend->Pump(*this);
    const std::uint64_t now = backend->NowMs();
    const bool readingKeys = !keys.empty() && pollsSinceKeyRead < kPollsPerKeyRound;
    if (!reported && !readingKeys && now - lastPollMs < kBusyPollWindowMs) {
      backend->Sleep(kIdleSleepMs, *this);
    }
    if (pollsSinceKeyRead < kPollsPerKeyRound) ++pollsSinceKeyRead;
    lastPollMs = backend->NowMs();
  }

  void KeyPressed(std::uint8_t first, std::uint8_t second, bool repeat) override {
    if (repeat && KeyCount() >= kRepeatBufferKeys) return;
    keys.push_back({first, repeat});
    if (first == 0) keys.push_back({second, repeat});
  }
  void PointerMoved(int x, int y) override {
    liveX = std::clamp(x, range.x1, range.x2);
    liveY = std::clamp(y, range.y1, range.y2);
    if (liveX != x || liveY != y) backend->WarpPointer(liveX, liveY);
  }
  void ButtonsChanged(int buttons) override {
    if ((buttons & 3 & ~liveButtons) != 0) ++presses;
    liveButtons = buttons & 3;
    latchedButtons |= liveButtons;
    buttonsSeen = false;
  }
  void WheelTurned(int notches) override {
    wheel = {std::clamp(wheel.notches + notches, -kMaxWheelNotches, kMaxWheelNotches), liveX,
             liveY};
  }
  void QuitRequested() override { quit = true; }
  bool KeysConsumed() const override { return keys.empty(); }
  bool ButtonsSeen() const override { return buttonsSeen; }

  // Steps over the byte after a 0: the bytes 0, 72, 65 count as two keys.
  std::size_t KeyCount() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < keys.size(); ++i, ++n) {
      if (keys[i].byte == 0) ++i;
    }
    return n;
  }

  struct Range {
    int x1, y1, x2, y2;
  };
  struct KeyByte {
    std::uint8_t byte;
    bool repeat;
  };

  std::unique_ptr<Backend> backend;
  std::deque<KeyByte> keys;
  Range range{};
  int liveX = 0, liveY = 0, liveButtons = 0, latchedButtons = 0;
  std::uint32_t presses = 0;
  WheelTurn wheel;
  MouseState polled;
  bool statusSelected = false;
  bool visible = false;
  bool buttonsSeen = true;
  bool quit = false;
  int pollsSinceKeyRead = kPollsPerKeyRound;
  std::uint64_t lastPollMs = 0;
};

Services& State() {
  // Built on the first call, so the state exists whenever a service is first used.
  static Services services;
  return services;
}

}  // namespace

void SetBackend(std::unique_ptr<Backend> backend) {
  // Null is ignored to keep the backend non-null. Buffered keys, range and buttons stay as they
  // were.
  if (backend) State().backend = std::move(backend);
}

Backend& CurrentBackend() {
  return *State().backend;
}

void ResetServices() {
  State().Reset();
  ResetDirectoryListing();
  ResetSpoolTargets();
}

void MouseReset() {
  Services& s = State();
  s.range = {0, 0, GraphicsDevice::kWidth - 1, GraphicsDevice::kHeight - 1};
  s.backend->ConfinePointer(s.range.x1, s.range.y1, s.range.x2, s.range.y2);
  s.statusSelected = false;
  s.visible = false;
  s.backend->SetPointerVisible(false);
  s.PointerMoved(GraphicsDevice::kWidth / 2, GraphicsDevice::kHeight / 2);
  // PointerMoved warps only when it had to clamp, so the move to the centre needs its own warp.
  s.backend->WarpPointer(s.liveX, s.liveY);
}

void MouseShow() {
  State().visible = true;
  State().statusSelected = false;
  State().backend->SetPointerVisible(true);
}

void MouseHide() {
  State().visible = false;
  State().statusSelected = false;
  State().backend->SetPointerVisible(false);
}

bool MouseVisible() {
  return State().visible;
}

void MouseSelectStatus() {
  State().statusSelected = true;
}

MouseState MousePoll() {
  Services& s = State();
  s.Poll();
  if (s.statusSelected) {
    // A press and release between two polls still shows as a press.
    s.polled = MouseState{s.liveX, s.liveY, s.liveButtons | s.latchedButtons, s.presses};
    // A button still held stays visible through liveButtons; only presses already released vanish
    // from the next poll.
    s.latchedButtons = 0;
    s.buttonsSeen = true;
  }
  return s.polled;
}

MouseState MousePeek() {
  Services& s = State();
  s.Poll();
  return MouseState{s.liveX, s.liveY, s.liveButtons | s.latchedButtons, s.presses};
}

void MouseSetPosition(int x, int y) {
  Services& s = State();
  s.statusSelected = false;
  s.PointerMoved(x, y);
  s.backend->WarpPointer(s.liveX, s.liveY);
}

void MouseSetRange(int x1, int y1, int x2, int y2) {
  Services& s = State();
  // Ordering the corners before clamping keeps x1 <= x2 and y1 <= y2, which std::clamp in
  // PointerMoved requires.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int maxX = GraphicsDevice::kWidth - 1, maxY = GraphicsDevice::kHeight - 1;
  s.statusSelected = false;
  s.range = {std::clamp(x1, 0, maxX), std::clamp(y1, 0, maxY), std::clamp(x2, 0, maxX),
             std::clamp(y2, 0, maxY)};
  s.backend->ConfinePointer(s.range.x1, s.range.y1, s.range.x2, s.range.y2);
  // Feeds the current position through the new range, which moves the pointer if it now lies
  // outside.
  s.PointerMoved(s.liveX, s.liveY);
}

// Does not pump, so several tests after one poll all judge the same position.
bool MouseInRect(int x1, int y1, int x2, int y2) {
  const MouseState& m = State().polled;
  return x1 < m.x && m.x < x2 && y1 < m.y && m.y < y2;
}

void PutDesktopText(const std::string& utf8) {
  State().backend->PutClipboardText(utf8);
}

std::optional<std::string> DesktopText() {
  return State().backend->ClipboardText();
}

WheelTurn TakeWheel() {
  return std::exchange(State().wheel, WheelTurn{});
}

bool KeyWaiting() {
  Services& s = State();
  s.Poll();
  return !s.keys.empty();
}

std::uint8_t ReadKeyByte() {
  Services& s = State();
  while (s.keys.empty() && !s.quit) s.Poll();
  if (s.keys.empty()) return 0;
  const std::uint8_t byte = s.keys.front().byte;
  s.keys.pop_front();
  s.pollsSinceKeyRead = 0;
  return byte;
}

KeyCode ReadKeyCode() {
  Services& s = State();
  KeyCode key;
  key.code = ReadKeyByte();
  // KeyPressed stores both bytes in one call, so a 0 with more bytes behind it starts an extended
  // key, while a 0 with an empty buffer means quitting.
  if (key.code == 0 && !s.keys.empty()) {
    key.code = ReadKeyByte();
    key.extended = true;
  }
  // Both bytes of an extended key carry the mark, so no half key is left behind.
  std::erase_if(s.keys, [](const Services::KeyByte& k) { return k.repeat; });
  return key;
}

void WaitMs(int ms) {
  Services& s = State();
  // Pumps even for a zero or negative time, so such a call still takes in input.
  s.backend->Pump(s);
  const std::uint64_t deadline = s.backend->NowMs() + static_cast<std::uint64_t>(std::max(ms, 0));
  while (s.backend->NowMs() < deadline) {
    const auto left = static_cast<int>(deadline - s.backend->NowMs());
    s.backend->Sleep(std::min(left, kWaitSliceMs), s);
  }
}

void ShowPictureNow() {
  Services& s = State();
  s.backend->ShowNow(s);
}

std::uint64_t NowMs() {
  return State().backend->NowMs();
}

bool QuitRequested() {
  return State().quit;
}

}  // namespace vdx::platform
