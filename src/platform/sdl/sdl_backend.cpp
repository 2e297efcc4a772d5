/*
 * Shows the graphics device's picture in an SDL window and turns SDL events into InputSink calls.
 * Create starts SDL video, builds window, renderer and texture in that order and draws the first
 * frame. From then on Pump does the work: it drains the event queue through Handle, applies a
 * pending pointer visibility and redraws if the device's generation has moved. The state lives in
 * Impl, where presentedGeneration ties drawing to the device, while swallowText and repeating
 * carry facts from a key-down to the text event after it.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/frame.h"
#include "platform/graphics_device.h"
#include "platform/keys.h"
#include "platform/sdl/window_geometry.h"

namespace vdx::platform {

namespace {

// Least time between two presents made by PresentIfChanged, which caps them at about 66 a second.
constexpr std::uint64_t kFrameIntervalMs = 15;
constexpr int kW = GraphicsDevice::kWidth, kH = GraphicsDevice::kHeight;

// Without a display SDL would fall back to drivers that show nothing; a user asking for
// them names them in SDL_VIDEODRIVER.
bool FallbackDriverRefused(std::string& error) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // The whole variable must equal the driver's name for the choice to count as the user's.
  if (asked != nullptr && name == asked) return false;
  error = "no display";
  return true;
}

// Without any of these SDL only probes drivers that cannot succeed, and some print traces.
bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as not set.
    if (value != nullptr && *value != 0) return true;
  }
  return false;
}

// Only the kind of display the session names is tried, so a missing one gives SDL's error
// and no trace of the others.
void PreferNamedDisplay() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // SDL reads this hint while starting video, so it must be set before SDL_InitSubSystem. Create
  // has passed DisplayNamed by then: with the other two variables ruled out, DISPLAY is set and
  // x11 alone is enough.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland != nullptr && *wayland != 0 ? "wayland,x11" : "x11");
}

// Needs the video subsystem running. For a 640 x 480 picture, a usable area of 1920 x 1040 gives
// min(3, 2) = 2. The lower bound of 1 keeps a desktop smaller than the picture from giving a
// window of size 0.
int FittingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / kW, usable.h / kH));
}

std::optional<KeyBytes> FunctionKey(SDL_Keycode sym, Uint16 mod) {
  if (sym < SDLK_F1 || sym > SDLK_F10) return std::nullopt;
  const int index = static_cast<int>(sym - SDLK_F1);
  std::uint8_t base = key::kF1;
  // With several modifiers held, left Alt wins over Ctrl and Ctrl over Shift.
  if (mod & KMOD_LALT) {
    base = key::kAltF1;
  } else if (mod & KMOD_CTRL) {
    base = key::kCtrlF1;
  } else if (mod & KMOD_SHIFT) {
    base = key::kShiftF1;
  }
  // A first byte of 0 marks an extended key, whose scan code follows. F3 has index 2 and so gets
  // base + 2, which relies on the ten codes of each row being consecutive.
  return KeyBytes{0, static_cast<std::uint8_t>(base + index)};
}

// Cursor block keys, and the keypad's when Num Lock is off (then it types no text).
std::optional<KeyBytes> CursorKey(SDL_Keycode sym, Uint16 mod) {
  const bool keypadMoves = !(mod & KMOD_NUM);
  struct Entry {
    SDL_Keycode key, keypad;
    std::uint8_t scan;
  };
  constexpr Entry kCursorKeys[] = {
      {SDLK_UP, SDLK_KP_8, key::kUp},       {SDLK_DOWN, SDLK_KP_2, key::kDown},
      {SDLK_LEFT, SDLK_KP_4, key::kLeft},   {SDLK_RIGHT, SDLK_KP_6, key::kRight},
      {SDLK_HOME, SDLK_KP_7, key::kHome},   {SDLK_END, SDLK_KP_1, key::kEnd},
      {SDLK_PAGEUP, SDLK_KP_9, key::kPgUp}, {SDLK_PAGEDOWN, SDLK_KP_3, key::kPgDn},
      {SDLK_INSERT, SDLK_KP_0, key::kIns},  {SDLK_DELETE, SDLK_KP_PERIOD, key::kDel},
  };
  for (const Entry& e : kCursorKeys) {
    // With Num Lock on, a keypad digit matches nothing here, nor the ASCII branch of
    // TranslateKeyDown, since its keycode lies far above 127; it arrives as a text event instead.
    if (sym == e.key || (keypadMoves && sym == e.keypad)) return KeyBytes{0, e.scan};
  }
  return std::nullopt;
}

// The keys a key-down event reports itself; printable characters come as text events.
std::optional<KeyBytes> TranslateKeyDown(const SDL_Keysym& keysym) {
  const SDL_Keycode sym = keysym.sym;
  const Uint16 mod = keysym.mod;
  if (auto f = FunctionKey(sym, mod)) return f;
  if (auto c = CursorKey(sym, mod)) return c;
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyBytes{key::kEnter, 0};
    case SDLK_ESCAPE:
      return KeyBytes{key::kEsc, 0};
    case SDLK_BACKSPACE:
      return KeyBytes{key::kBackspace, 0};
    case SDLK_TAB:
      return (mod & KMOD_SHIFT) ? KeyBytes{0, key::kShiftTab} : KeyBytes{key::kTab, 0};
    default:
      break;
  }
  // SDL gives a character key its unshifted character as keycode, so letters are lower case here
  // even with Shift held.
  if (sym >= 0 && sym < 128) {
    const char c = static_cast<char>(sym);
    // Tested before Ctrl, and AltKey's answer is final: left Alt+Ctrl+letter never becomes a
    // control code.
    if (mod & KMOD_LALT) return AltKey(c);
    if ((mod & KMOD_CTRL) && c >= 'a' && c <= 'z') {
      // Ctrl+A becomes 1, Ctrl+C 3 and Ctrl+Z 26.
      return KeyBytes{static_cast<std::uint8_t>(c - 'a' + 1), 0};
    }
  }
  return std::nullopt;
}

}  // namespace

// Owns the SDL handles and one reference to the video subsystem, which the destructor gives back.
// It may therefore be created only after SDL_InitSubSystem has succeeded.
struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int scale = 1;
  bool fullscreen = false;
  // The framebuffer pixels the pointer is kept in; the whole picture leaves it free.
  PictureRect confinement{0, 0, kW, kH};
  std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(static_cast<std::size_t>(kW) * kH);
  // The device generation last drawn; any other value than the device's current one means a redraw
  // is due.
  std::uint64_t presentedGeneration = ~std::uint64_t{0};
  std::uint64_t lastPresentMs = 0;
  // What the program wants; pointerShown is what SDL was last told, and UpdatePointer brings the
  // two together.
  bool pointerVisible = true;
  bool pointerShown = true;
  // After Alt+key, X11 still sends the key's text: the next text event is not typed.
  bool swallowText = false;
  // The last key-down was an auto-repeat; its text event follows and is one too.
  bool repeating = false;
  // Buttons now held, bit 0 left and bit 1 right.
  int buttons = 0;

  // Runs on a partly built Impl too when Create fails, hence the tests. What depends on the window
  // goes before it, and the subsystem last.
  ~Impl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Present() {
    const GraphicsDevice& device = Device();
    RenderFrame(device, 1, frame);
    // The pitch is in bytes: four for each pixel of a row.
    SDL_UpdateTexture(texture, nullptr, frame.data(), kW * static_cast<int>(sizeof(std::uint32_t)));
    const PictureRect picture = Geometry().Picture();
    const SDL_Rect target{picture.x, picture.y, picture.w, picture.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    presentedGeneration = device.Generation();
    lastPresentMs = SDL_GetTicks64();
  }

  WindowGeometry Geometry() const {
    int windowW = kW, windowH = kH, drawableW = kW, drawableH = kH;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer, &drawableW, &drawableH);
    return WindowGeometry(kW, kH, windowW, windowH, drawableW, drawableH);
  }

  // SDL's window mouse rectangle, where the video driver has one (native Wayland cannot
  // warp the pointer back); it follows the picture when the window changes size.
  void ApplyConfinement() {
    // Stored in picture pixels, so the window rectangle can be worked out again after each size
    // change.
    const PictureRect& c = confinement;
    if (c.x == 0 && c.y == 0 && c.w == kW && c.h == kH) {
      SDL_SetWindowMouseRect(window, nullptr);
      return;
    }
    const PictureRect r = Geometry().WindowRectOf(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1);
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_SetWindowMouseRect(window, &rect);
  }

  void WindowChanged() {
    // The complement can never equal the current generation, so PresentIfChanged will redraw
    // although the device itself has not changed.
    presentedGeneration = ~Device().Generation();
    ApplyConfinement();
  }

  void ToggleFullscreen() {
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    WindowChanged();
  }

  void PresentIfChanged() {
    if (Device().Generation() == presentedGeneration) return;
    // A change that comes too soon is not lost: presentedGeneration stays behind, and a later Pump
    // draws it. One seen 10 ms after the last present waits, and a Pump at 15 ms or later shows
    // it.
    if (SDL_GetTicks64() - lastPresentMs < kFrameIntervalMs) return;
    Present();
  }

  void UpdatePointer() {
    if (pointerShown == pointerVisible) return;
    SDL_ShowCursor(pointerVisible ? SDL_ENABLE : SDL_DISABLE);
    pointerShown = pointerVisible;
  }

  void ReportPointer(int windowX, int windowY, InputSink& sink) const {
    const WindowGeometry geometry = Geometry();
    sink.PointerMoved(geometry.PixelX(windowX), geometry.PixelY(windowY));
  }

  // True when the event reported input.
  bool Handle(const SDL_Event& event, InputSink& sink) {
    switch (event.type) {
      case SDL_QUIT:
        sink.QuitRequested();
        return true;
      case SDL_MOUSEMOTION:
        ReportPointer(event.motion.x, event.motion.y, sink);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                        : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                  : 0;
        if (bit == 0) return false;
        // With left held (1), pressing right gives 3, and then releasing left gives 2.
        buttons = event.type == SDL_MOUSEBUTTONDOWN ? buttons | bit : buttons & ~bit;
        // The position goes first, so the sink already has the pointer where the button changed.
        ReportPointer(event.button.x, event.button.y, sink);
        sink.ButtonsChanged(buttons);
        return true;
      }
      case SDL_MOUSEWHEEL: {
        // SDL counts away from the user as positive, unless the system flips the wheel.
        const int away =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (away == 0) return false;
        // The sink counts notches towards the user as positive, the opposite of away.
        sink.WheelTurned(-away);
        return true;
      }
      case SDL_KEYDOWN: {
        // Cleared at each key-down, so an Alt+key that sent no text cannot swallow the text of a
        // later key.
        swallowText = false;
        repeating = event.key.repeat != 0;
        if (event.key.keysym.sym == SDLK_F11) {
          ToggleFullscreen();
          return false;
        }
        const auto key = TranslateKeyDown(event.key.keysym);
        // Set even when the key has no translation, because its text may still follow.
        if (event.key.keysym.mod & KMOD_LALT) swallowText = true;
        if (!key) return false;
        sink.KeyPressed(key->first, key->second, repeating);
        return true;
      }
      case SDL_TEXTINPUT: {
        if (swallowText) {
          swallowText = false;
          return false;
        }
        bool typed = false;
        for (char c : Utf8ToCp437Shown(event.text.text)) {
          // Control keys are reported by their key-down. A 0 byte passed on here would also be
          // read as the start of an extended key.
          if (static_cast<unsigned char>(c) < 32) continue;
          sink.KeyPressed(static_cast<std::uint8_t>(c), 0, repeating);
          typed = true;
        }
        return typed;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          WindowChanged();
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
          // The window's contents may be gone though the picture is the same; the size is too, so
          // the confinement stands.
          presentedGeneration = ~Device().Generation();
        }
        return false;
      default:
        return false;
    }
  }
};

std::unique_ptr<SdlBackend> SdlBackend::Create(int scale, std::string& error) {
  if (!DisplayNamed()) {
    error = "no display";
    return nullptr;
  }
  // Selects nearest neighbour; SDL reads it when a texture is created, so it must come before
  // that.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  PreferNamedDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (FallbackDriverRefused(error)) {
    // No Impl exists yet to release the subsystem, so it is done by hand; after make_unique, the
    // destructor does it on each return.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->scale = scale > 0 ? scale : FittingScale();
  impl->window = SDL_CreateWindow("VORLANDIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kW * impl->scale, kH * impl->scale, SDL_WINDOW_RESIZABLE);
  if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
  if (impl->renderer) {
    impl->texture = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, kW, kH);
  }
  // One test covers all three steps, since each is tried only if the one before succeeded. The
  // error is copied before Impl's destructor makes further SDL calls.
  if (impl->texture == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // Turns on the text events that printable characters arrive by.
  SDL_StartTextInput();
  impl->Present();
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
SdlBackend::~SdlBackend() = default;

bool SdlBackend::Pump(InputSink& sink) {
  // Handle stands left of the || below so that it runs for each event; the other way round, events
  // after the first reported one would be taken and dropped.
  bool reported = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) reported = impl_->Handle(event, sink) || reported;
  impl_->UpdatePointer();
  impl_->PresentIfChanged();
  return reported;
}

void SdlBackend::Sleep(int ms, InputSink& sink) {
  // Input already waiting ends the sleep before it starts, so the caller can act on it at once.
  if (Pump(sink) || ms <= 0) return;
  // Wakes early for input; the events are taken by the pump below.
  SDL_WaitEventTimeout(nullptr, ms);
  Pump(sink);
}

std::uint64_t SdlBackend::NowMs() const {
  return SDL_GetTicks64();
}

void SdlBackend::WarpPointer(int x, int y) {
  const WindowGeometry geometry = impl_->Geometry();
  SDL_WarpMouseInWindow(impl_->window, geometry.WindowX(x), geometry.WindowY(y));
}

void SdlBackend::ConfinePointer(int x1, int y1, int x2, int y2) {
  // Both corners are inclusive: 10..19 is 10 pixels wide, and ApplyConfinement gets 19 back as x +
  // w - 1.
  impl_->confinement = {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
  impl_->ApplyConfinement();
}

void SdlBackend::SetPointerVisible(bool visible) {
  // Takes effect at the next Pump.
  impl_->pointerVisible = visible;
}

void SdlBackend::PutClipboardText(const std::string& utf8) {
  SDL_SetClipboardText(utf8.c_str());
}

std::optional<std::string> SdlBackend::ClipboardText() {
  if (!SDL_HasClipboardText()) return std::nullopt;
  char* text = SDL_GetClipboardText();
  if (!text) return std::nullopt;
  // SDL hands over the buffer, which must go back through SDL_free, so the text is copied first.
  std::string copy(text);
  SDL_free(text);
  return copy;
}

// The factor chosen at creation; resizing the window does not change it.
int SdlBackend::Scale() const {
  return impl_->scale;
}

void SdlBackend::SetTitle(std::string_view title) {
  // A string_view need not end in a zero, which SDL requires.
  SDL_SetWindowTitle(impl_->window, std::string(title).c_str());
}

void SdlBackend::SetIcon(int width, int height, std::span<const std::uint32_t> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return;
  // SDL takes a non-const pointer and the surface uses these pixels in place, so the copy must
  // outlive the surface. Pixels beyond width x height are ignored.
  std::vector<std::uint32_t> copy(pixels.begin(), pixels.begin() + width * height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(impl_->window, surface);
  SDL_FreeSurface(surface);
}

void SdlBackend::SetFullscreen(bool on) {
  if (on != impl_->fullscreen) impl_->ToggleFullscreen();
}

bool SdlBackend::Fullscreen() const {
  return impl_->fullscreen;
}

}  // namespace vdx::platform
