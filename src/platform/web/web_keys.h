#pragma once

#include <optional>
#include <string_view>

#include "platform/keys.h"

namespace vdx::platform {

// A browser key-down as the PC BIOS code the toolkit expects: key and code are the event's
// KeyboardEvent.key and .code (UTF-8). Alt means the left Alt alone: Ctrl+Alt is AltGr on
// many systems and types its character. nullopt for keys the program does not take (the
// browser keeps them).
struct WebKey {
  std::string_view key, code;
  bool ctrl = false, shift = false, alt = false;
};
std::optional<KeyBytes> TranslateWebKey(const WebKey& event);

}  // namespace vdx::platform
