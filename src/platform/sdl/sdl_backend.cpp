#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/codepage.h"
#include "platform/frame.h"
#include "platform/graphics_device.h"
#include "platform/keys.h"

namespace vdx::platform {

namespace {

constexpr std::uint64_t kFrameIntervalMs = 15;
constexpr int kW = GraphicsDevice::kWidth, kH = GraphicsDevice::kHeight;

int FittingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / kW, usable.h / kH));
}

std::optional<KeyBytes> FunctionKey(SDL_Keycode sym, Uint16 mod) {
  if (sym < SDLK_F1 || sym > SDLK_F10) return std::nullopt;
  const int index = static_cast<int>(sym - SDLK_F1);
  std::uint8_t base = key::kF1;
  if (mod & KMOD_LALT) {
    base = key::kAltF1;
  } else if (mod & KMOD_CTRL) {
    base = key::kCtrlF1;
  } else if (mod & KMOD_SHIFT) {
    base = key::kShiftF1;
  }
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
  if (sym >= 0 && sym < 128) {
    const char c = static_cast<char>(sym);
    if (mod & KMOD_LALT) return AltKey(c);
    if ((mod & KMOD_CTRL) && c >= 'a' && c <= 'z') {
      return KeyBytes{static_cast<std::uint8_t>(c - 'a' + 1), 0};
    }
  }
  return std::nullopt;
}

}  // namespace

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int scale = 1;
  std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(static_cast<std::size_t>(kW) * kH);
  std::uint64_t presentedGeneration = ~std::uint64_t{0};
  std::uint64_t lastPresentMs = 0;
  bool pointerVisible = true;
  bool pointerShown = true;
  // After Alt+key, X11 still sends the key's text: the next text event is not typed.
  bool swallowText = false;
  int buttons = 0;

  ~Impl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Present() {
    const GraphicsDevice& device = Device();
    RenderFrame(device, 1, frame);
    SDL_UpdateTexture(texture, nullptr, frame.data(), kW * static_cast<int>(sizeof(std::uint32_t)));
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    presentedGeneration = device.Generation();
    lastPresentMs = SDL_GetTicks64();
  }

  void PresentIfChanged() {
    if (Device().Generation() == presentedGeneration) return;
    if (SDL_GetTicks64() - lastPresentMs < kFrameIntervalMs) return;
    Present();
  }

  void UpdatePointer() {
    if (pointerShown == pointerVisible) return;
    SDL_ShowCursor(pointerVisible ? SDL_ENABLE : SDL_DISABLE);
    pointerShown = pointerVisible;
  }

  int Pixel(int windowCoordinate, int limit) const {
    return std::clamp(windowCoordinate / scale, 0, limit - 1);
  }

  // True when the event reported input.
  bool Handle(const SDL_Event& event, InputSink& sink) {
    switch (event.type) {
      case SDL_QUIT:
        sink.QuitRequested();
        return true;
      case SDL_MOUSEMOTION:
        sink.PointerMoved(Pixel(event.motion.x, kW), Pixel(event.motion.y, kH));
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                        : event.button.button == SDL_BUTTON_RIGHT ? 2
                                                                  : 0;
        if (bit == 0) return false;
        buttons = event.type == SDL_MOUSEBUTTONDOWN ? buttons | bit : buttons & ~bit;
        sink.PointerMoved(Pixel(event.button.x, kW), Pixel(event.button.y, kH));
        sink.ButtonsChanged(buttons);
        return true;
      }
      case SDL_KEYDOWN: {
        swallowText = false;
        const auto key = TranslateKeyDown(event.key.keysym);
        if (event.key.keysym.mod & KMOD_LALT) swallowText = true;
        if (!key) return false;
        sink.KeyPressed(key->first, key->second);
        return true;
      }
      case SDL_TEXTINPUT: {
        if (swallowText) {
          swallowText = false;
          return false;
        }
        bool typed = false;
        for (char c : Utf8ToCp437(event.text.text)) {
          if (static_cast<unsigned char>(c) < 32) continue;
          sink.KeyPressed(static_cast<std::uint8_t>(c), 0);
          typed = true;
        }
        return typed;
      }
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
          presentedGeneration = ~Device().Generation();
        return false;
      default:
        return false;
    }
  }
};

std::unique_ptr<SdlBackend> SdlBackend::Create(int scale, std::string& error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->scale = scale > 0 ? scale : FittingScale();
  impl->window = SDL_CreateWindow("VORLANDIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kW * impl->scale, kH * impl->scale, 0);
  if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
  if (impl->renderer) {
    impl->texture = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, kW, kH);
  }
  if (impl->texture == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_StartTextInput();
  impl->Present();
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlBackend::~SdlBackend() = default;

bool SdlBackend::Pump(InputSink& sink) {
  bool reported = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) reported = impl_->Handle(event, sink) || reported;
  impl_->UpdatePointer();
  impl_->PresentIfChanged();
  return reported;
}

void SdlBackend::Sleep(int ms, InputSink& sink) {
  if (Pump(sink) || ms <= 0) return;
  // Wakes early for input; the events are taken by the pump below.
  SDL_WaitEventTimeout(nullptr, ms);
  Pump(sink);
}

std::uint64_t SdlBackend::NowMs() const {
  return SDL_GetTicks64();
}

void SdlBackend::WarpPointer(int x, int y) {
  const int s = impl_->scale;
  SDL_WarpMouseInWindow(impl_->window, x * s + s / 2, y * s + s / 2);
}

void SdlBackend::SetPointerVisible(bool visible) {
  impl_->pointerVisible = visible;
}

int SdlBackend::Scale() const {
  return impl_->scale;
}

}  // namespace vdx::platform
