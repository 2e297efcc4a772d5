/*
 * Feeds a table of browser key events to TranslateWebKey and compares the two BIOS bytes that come
 * back. A typed character or control code sits in the first byte with 0 behind it. A first byte of
 * 0 announces an extended key, named by the second byte. An empty optional means that the event
 * yields no key at all, as for a modifier pressed alone.
 */
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

namespace vdx::platform {
namespace {

TEST(WebKeys, ThePagesKeysAsBiosCodes) {
  struct Case {
    WebKey event;
    std::optional<KeyBytes> expected;
  };
  // Characters are expected in code page 437, so "ä" is 132. Ctrl and Alt together count as AltGr
  // and leave the typed character alone, while Ctrl by itself turns a letter into its control
  // code: C is the third letter, hence 3.
  const Case cases[] = {
      {{.key = "a", .code = "KeyA"}, KeyBytes{'a', 0}},
      {{.key = "ä", .code = "Quote"}, KeyBytes{132, 0}},
      {{.key = "ß", .code = "Minus"}, KeyBytes{225, 0}},
      {{.key = "^", .code = "Backquote"}, KeyBytes{'^', 0}},
      {{.key = "€", .code = "KeyE", .ctrl = true, .alt = true}, std::nullopt},      // no 437 char
      {{.key = "@", .code = "KeyQ", .ctrl = true, .alt = true}, KeyBytes{'@', 0}},  // AltGr
      {{.key = "Enter", .code = "Enter"}, KeyBytes{13, 0}},
      {{.key = "Escape", .code = "Escape"}, KeyBytes{27, 0}},
      {{.key = "Backspace", .code = "Backspace"}, KeyBytes{8, 0}},
      {{.key = "Tab", .code = "Tab"}, KeyBytes{9, 0}},
      {{.key = "Tab", .code = "Tab", .shift = true}, KeyBytes{0, key::kShiftTab}},
      {{.key = "ArrowLeft", .code = "ArrowLeft"}, KeyBytes{0, key::kLeft}},
      {{.key = "Delete", .code = "Delete"}, KeyBytes{0, key::kDel}},
      {{.key = "F1", .code = "F1"}, KeyBytes{0, key::kF1}},
      {{.key = "F10", .code = "F10"}, KeyBytes{0, 68}},
      {{.key = "F1", .code = "F1", .ctrl = true}, KeyBytes{0, key::kCtrlF1}},
      {{.key = "F11", .code = "F11"}, std::nullopt},  // the browser's full screen
      {{.key = "r", .code = "KeyR", .alt = true}, KeyBytes{0, 19}},
      // German layout: the key shows Z where the US one has Y.
      {{.key = "z", .code = "KeyY", .alt = true}, KeyBytes{0, 44}},
      // A Mac's Option+R types a character: the key's place names the letter.
      {{.key = "®", .code = "KeyR", .alt = true}, KeyBytes{0, 19}},
      {{.key = "1", .code = "Digit1", .alt = true}, KeyBytes{0, key::kAlt1}},
      {{.key = "c", .code = "KeyC", .ctrl = true}, KeyBytes{3, 0}},
      {{.key = "Shift", .code = "ShiftLeft", .shift = true}, std::nullopt},
      {{.key = "Dead", .code = "Backquote"}, std::nullopt},
      {{.key = "Alt", .code = "AltLeft", .alt = true}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The key and code names in the message tell which row failed.
    EXPECT_EQ(TranslateWebKey(c.event), c.expected) << c.event.key << " " << c.event.code;
  }
}

}  // namespace
}  // namespace vdx::platform
