/*
 * Converts text between code page 437 bytes and UTF-8, with single Unicode code points as the step
 * between. Going out, a byte is looked up in a table and then encoded; coming in, the decoder
 * yields one code point at a time and a search through the same table finds its byte. The three
 * inbound converters share one loop and differ in what they make of a character without a byte:
 * drop it, show '?', or refuse the text. The UTF-8 test uses the same decoder but adds stricter
 * checks of its own.
 */
#include "platform/codepage.h"

namespace vdx::platform {

namespace {

constexpr char16_t kHighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The symbols the PC font shows for the control codes 1..31, accepted on input only: as
// output those bytes stay control characters (line ends, tabs).
constexpr char16_t kControlSymbols[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Three bytes are the most it writes, enough for the 16-bit table entries. For example, 0x00E4
// becomes 0xC3 0xA4.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one character at pos and advances; nullopt for a malformed sequence (pos still
// advances past its first byte).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  // The lead byte tells how many continuation bytes follow; -1 marks a continuation byte
  // (0x80..0xBF) standing where a character should start.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead > 0xF4) return std::nullopt;
  // The shift leaves the lead byte's payload bits: masks 0x1F, 0x0F and 0x07 for one, two and
  // three continuation bytes.
  char32_t c = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[pos]);
    // The unexpected byte is not consumed, so the next call starts with it: 0xC3 0x41 gives one
    // malformed result and then 'A'.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
    ++pos;
  }
  return c;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  return byte < 0x80 ? byte : kHighHalf[byte - 0x80];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t c) {
  if (c < 0x80) return static_cast<std::uint8_t>(c);
  if (c == 0x1E9E) return 225;  // capital sharp s, which the code page writes as the small one
  for (int i = 0; i < 128; ++i) {
    if (kHighHalf[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  }
  // These symbols do not survive a round trip: 0x2665 becomes byte 3, which Cp437ToUnicode turns
  // into the control code 3.
  for (int i = 1; i < 32; ++i) {
    if (kControlSymbols[i] == c) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

namespace {

// Each character in order, as its byte or nullopt where code page 437 lacks it or a byte is
// malformed; false when any was nullopt.
template <class OnChar>
bool ConvertUtf8(std::string_view utf8, OnChar on_char) {
  bool all = true;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto c = DecodeUtf8(utf8, pos);
    const auto b = c ? UnicodeToCp437(*c) : std::nullopt;
    // A failure is only noted here; the loop goes on, since the dropping and '?' converters need
    // the rest of the text.
    all = all && b.has_value();
    on_char(b ? std::optional<char>(static_cast<char>(*b)) : std::nullopt);
  }
  return all;
}

}  // namespace

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  ConvertUtf8(utf8, [&](std::optional<char> b) {
    if (b) out.push_back(*b);
  });
  return out;
}

std::string Utf8ToCp437Shown(std::string_view utf8) {
  std::string out;
  ConvertUtf8(utf8, [&](std::optional<char> b) { out.push_back(b.value_or('?')); });
  return out;
}

std::optional<std::string> Utf8ToCp437Exactly(std::string_view utf8) {
  std::string out;
  const bool all = ConvertUtf8(utf8, [&](std::optional<char> b) {
    if (b) out.push_back(*b);
  });
  if (!all) return std::nullopt;
  return out;
}

// Empty and pure ASCII texts give false, because nothing in them tells the two encodings apart.
bool IsUtf8Text(std::string_view text) {
  bool nonAscii = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const std::optional<char32_t> c = DecodeUtf8(text, pos);
    if (!c) return false;
    const std::size_t length = pos - start;
    if (length == 1) continue;
    // Overlong forms and surrogates are not UTF-8 anyone wrote.
    const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // The decoder lets these forms through: 0xC0 0x80 decodes to 0 from two bytes, below the 0x80
    // where two-byte forms begin, and is refused here.
    if (*c < shortest || *c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF)) return false;
    nonAscii = true;
  }
  return nonAscii;
}

}  // namespace vdx::platform
