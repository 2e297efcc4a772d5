#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vdx::platform {

// DOS attribute numbers.
namespace attr {
inline constexpr std::uint8_t kReadOnly = 1;
inline constexpr std::uint8_t kHidden = 2;
inline constexpr std::uint8_t kSystem = 4;
inline constexpr std::uint8_t kVolume = 8;
inline constexpr std::uint8_t kDirectory = 16;
inline constexpr std::uint8_t kArchive = 32;
inline constexpr std::uint8_t kAnyFile = 63;
}  // namespace attr

struct DirEntry {
  std::string name;  // as stored on disk
  std::uint8_t attr = 0;
  std::uint64_t size = 0;
};

// mask: an optional folder ("sub/" or "/abs/") and a DOS wildcard ('*', '?'; "*.*" also
// matches names without a dot), compared case-insensitively. Regular files carry the
// archive attribute and are always listed; directories (also "." and "..") and hidden
// entries (names starting with '.') only when attribute asks for them. Entries come sorted
// by name. False when nothing (more) matches.
bool ListFirst(std::string_view mask, std::uint8_t attribute, DirEntry& entry);
bool ListNext(DirEntry& entry);
// DOS wildcard match, case-insensitive.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Empty when the working directory cannot be named (it was removed, say).
std::string WorkingDirectory();
// The user's home folder ($HOME, else the account's), or empty when there is none.
std::string HomeDirectory();
bool ChangeDirectory(std::string_view path);
// Linux has no drive letters: no drive can be selected or read.
bool SelectDrive(char letter);
bool DriveDirectory(char letter, std::string& directory);

}  // namespace vdx::platform
