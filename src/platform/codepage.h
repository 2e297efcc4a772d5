#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vdx::platform {

// Conversions between code page 437 bytes and UTF-8, for the edges where text leaves or
// enters the program.
char32_t Cp437ToUnicode(std::uint8_t byte);
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);
std::string Cp437ToUtf8(std::string_view cp437);
// Characters code page 437 lacks, and malformed sequences, are dropped.
std::string Utf8ToCp437(std::string_view utf8);
// The same with a '?' for each character code page 437 lacks and each malformed byte: what a
// user types and is shown as a file name, so that nothing vanishes unseen.
std::string Utf8ToCp437Shown(std::string_view utf8);
// The same, or nullopt when a character is malformed or missing from the code page.
std::optional<std::string> Utf8ToCp437Exactly(std::string_view utf8);
// Well-formed UTF-8 with at least one non-ASCII character: a text a user wrote in UTF-8
// rather than in code page 437.
bool IsUtf8Text(std::string_view text);

}  // namespace vdx::platform
