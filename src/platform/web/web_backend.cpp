#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/graphics_device.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_wheel.h"

namespace vdx::platform {

namespace {

constexpr double kFrameIntervalMs = 15;
constexpr int kClipboardTimeoutMs = 10000;
constexpr int kW = GraphicsDevice::kWidth, kH = GraphicsDevice::kHeight;

// clang-format off
// The canvas pixel under a point of the window, from the canvas's place and size on the
// page, whatever the page scaled it to.
EM_JS(int, CanvasPixelX, (const char* canvas, double clientX), {
  const r = document.querySelector(UTF8ToString(canvas)).getBoundingClientRect();
  return Math.floor((clientX - r.left) * 640 / r.width);
});
EM_JS(int, CanvasPixelY, (const char* canvas, double clientY), {
  const r = document.querySelector(UTF8ToString(canvas)).getBoundingClientRect();
  return Math.floor((clientY - r.top) * 480 / r.height);
});

// RGBA pixels, row by row.
EM_JS(void, PutFrame, (const char* canvas, const void* rgba), {
  const c = document.querySelector(UTF8ToString(canvas));
  if (!Module.vdxContext) Module.vdxContext = c.getContext('2d');
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
  Module.vdxContext.putImageData(new ImageData(pixels, 640, 480), 0, 0);
  if (Module.onFrame) Module.onFrame();
});

EM_JS(void, SetCanvasCursor, (const char* canvas, int visible), {
  document.querySelector(UTF8ToString(canvas)).style.cursor = visible ? 'default' : 'none';
});

// Ends the wait of WaitForInput at once.
EM_JS(void, WakeWaiter, (), {
  if (Module.vdxWake) Module.vdxWake();
});

// Up to ms, less when input arrives; a page that is hidden meanwhile waits until it is
// shown again, so a program in the background does nothing.
EM_ASYNC_JS(void, WaitForInput, (int ms), {
  await new Promise((resolve) => {
    let timer = 0;
    const shown = () => { if (!document.hidden) done(); };
    const done = () => {
      clearTimeout(timer);
      document.removeEventListener('visibilitychange', shown);
      Module.vdxWake = null;
      resolve();
    };
    Module.vdxWake = done;
    timer = setTimeout(() => {
      if (document.hidden) document.addEventListener('visibilitychange', shown);
      else done();
    }, ms);
  });
});

// The page's clipboard where the browser lets the page write it; where it does not, the
// program's own clipboard still holds the text.
EM_JS(void, WriteClipboard, (const char* utf8), {
  if (!navigator.clipboard || !navigator.clipboard.writeText) return;
  navigator.clipboard.writeText(UTF8ToString(utf8)).catch(() => {});
});

// Reads the page's clipboard into Module.vdxClipboard; returns its length in UTF-8 bytes,
// or -1 where the browser refuses or keeps the page waiting: a permission question nobody
// answers must not hold the program.
EM_ASYNC_JS(int, ReadClipboard, (int timeoutMs), {
  Module.vdxClipboard = null;
  if (!navigator.clipboard || !navigator.clipboard.readText) return -1;
  try {
    const permission = await navigator.permissions.query({ name: 'clipboard-read' });
    if (permission.state === 'denied') return -1;
  } catch (e) {
    // Browsers that cannot be asked about the permission may still read.
  }
  const text = await Promise.race([
    navigator.clipboard.readText().catch(() => null),
    new Promise((resolve) => setTimeout(() => resolve(null), timeoutMs))]);
  if (typeof text !== 'string') return -1;
  Module.vdxClipboard = text;
  return lengthBytesUTF8(text);
});

// Copies what ReadClipboard read, with a terminating zero, into size + 1 bytes.
EM_JS(void, TakeClipboard, (char* out, int size), {
  stringToUTF8(Module.vdxClipboard, out, size + 1);
  Module.vdxClipboard = null;
});

// Until the browser has painted the canvas (and the page is shown).
EM_ASYNC_JS(void, WaitForPaint, (), {
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
});
// clang-format on

struct Input {
  enum class Kind { Key, Pointer, Buttons, Wheel } kind;
  KeyBytes key{};
  bool repeat = false;
  int x = 0, y = 0, buttons = 0, notches = 0;
};

}  // namespace

// Invariants: queue holds the page's input in order, not yet reported; buttons is the
// state the last button event left.
struct WebBackend::Impl {
  const char* canvas;
  std::deque<Input> queue;
  int buttons = 0;
  WheelNotches wheel;
  std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(static_cast<std::size_t>(kW) * kH);
  std::uint64_t presentedGeneration = ~std::uint64_t{0};
  double lastPresentMs = -kFrameIntervalMs;
  bool pointerVisible = true;
  bool pointerShown = true;

  void Push(const Input& input) {
    queue.push_back(input);
    WakeWaiter();
  }

  void PushPointer(const EmscriptenMouseEvent& e) {
    Push({.kind = Input::Kind::Pointer,
          .x = CanvasPixelX(canvas, static_cast<double>(e.clientX)),
          .y = CanvasPixelY(canvas, static_cast<double>(e.clientY))});
  }

  // Converts 0xRRGGBB to the canvas's bytes R, G, B, A.
  void Present() {
    const GraphicsDevice& device = Device();
    RenderFrame(device, 1, frame);
    for (std::uint32_t& p : frame) {
      p = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
    PutFrame(canvas, frame.data());
    presentedGeneration = device.Generation();
    lastPresentMs = emscripten_get_now();
  }

  void PresentIfChanged(bool now) {
    if (Device().Generation() == presentedGeneration) return;
    if (!now && emscripten_get_now() - lastPresentMs < kFrameIntervalMs) return;
    Present();
  }

  void UpdatePointer() {
    if (pointerShown == pointerVisible) return;
    SetCanvasCursor(canvas, pointerVisible ? 1 : 0);
    pointerShown = pointerVisible;
  }

  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
    const auto key = TranslateWebKey({.key = e->key,
                                      .code = e->code,
                                      .ctrl = e->ctrlKey != 0,
                                      .shift = e->shiftKey != 0,
                                      .alt = e->altKey != 0});
    if (!key) return EM_FALSE;
    static_cast<Impl*>(self)->Push(
        {.kind = Input::Kind::Key, .key = *key, .repeat = e->repeat != 0});
    return EM_TRUE;
  }

  static EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* self) {
    static_cast<Impl*>(self)->PushPointer(*e);
    return EM_FALSE;
  }

  static EM_BOOL OnButton(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* self = static_cast<Impl*>(data);
    const int bit = e->button == 0 ? 1 : e->button == 2 ? 2 : 0;
    if (bit == 0) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // A release outside the canvas counts only for a press made on it.
    if (!down && (self->buttons & bit) == 0) return EM_FALSE;
    self->buttons = down ? self->buttons | bit : self->buttons & ~bit;
    self->PushPointer(*e);
    self->Push({.kind = Input::Kind::Buttons, .buttons = self->buttons});
    return EM_TRUE;
  }

  // Taken on the canvas, so the page does not scroll under the program.
  static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    auto* self = static_cast<Impl*>(data);
    const int notches = self->wheel.Add(e->deltaY, static_cast<WheelNotches::Mode>(e->deltaMode));
    if (notches != 0) {
      self->PushPointer(e->mouse);
      self->Push({.kind = Input::Kind::Wheel, .notches = notches});
    }
    return EM_TRUE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void*) {
    WakeWaiter();
    return EM_FALSE;
  }

  // The page's events come to this backend, or (listening false) to nobody again.
  void Listen(bool listening) {
    void* const user = listening ? this : nullptr;
    const auto handler = [listening](auto callback) { return listening ? callback : nullptr; };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, EM_TRUE,
                                    handler(OnKeyDown));
    emscripten_set_mousedown_callback(canvas, user, EM_TRUE, handler(OnButton));
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE,
                                    handler(OnButton));
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE,
                                      handler(OnMouseMove));
    emscripten_set_wheel_callback(canvas, user, EM_TRUE, handler(OnWheel));
    emscripten_set_visibilitychange_callback(user, EM_FALSE, handler(OnVisibility));
  }
};

std::unique_ptr<WebBackend> WebBackend::Create(const char* canvas) {
  auto impl = std::make_unique<Impl>();
  impl->canvas = canvas;
  impl->Listen(true);
  impl->Present();
  return std::unique_ptr<WebBackend>(new WebBackend(std::move(impl)));
}

WebBackend::WebBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebBackend::~WebBackend() {
  impl_->Listen(false);
}

bool WebBackend::Pump(InputSink& sink) {
  const bool reported = !impl_->queue.empty();
  while (!impl_->queue.empty()) {
    const Input input = impl_->queue.front();
    impl_->queue.pop_front();
    switch (input.kind) {
      case Input::Kind::Key:
        sink.KeyPressed(input.key.first, input.key.second, input.repeat);
        break;
      case Input::Kind::Pointer:
        sink.PointerMoved(input.x, input.y);
        break;
      case Input::Kind::Buttons:
        sink.ButtonsChanged(input.buttons);
        break;
      case Input::Kind::Wheel:
        sink.WheelTurned(input.notches);
        break;
    }
  }
  impl_->UpdatePointer();
  impl_->PresentIfChanged(false);
  return reported;
}

void WebBackend::Sleep(int ms, InputSink& sink) {
  if (Pump(sink) || ms <= 0) return;
  impl_->PresentIfChanged(true);
  WaitForInput(ms);
  Pump(sink);
}

std::uint64_t WebBackend::NowMs() const {
  return static_cast<std::uint64_t>(emscripten_get_now());
}

void WebBackend::SetPointerVisible(bool visible) {
  impl_->pointerVisible = visible;
}

void WebBackend::ShowNow(InputSink& sink) {
  Pump(sink);
  impl_->PresentIfChanged(true);
  WaitForPaint();
}

void WebBackend::PutClipboardText(const std::string& utf8) {
  WriteClipboard(utf8.c_str());
}

std::optional<std::string> WebBackend::ClipboardText() {
  const int size = ReadClipboard(kClipboardTimeoutMs);
  if (size < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  TakeClipboard(text.data(), size);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

}  // namespace vdx::platform
