#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whole files of the program's own formats.
namespace vdx::platform {

// The file's bytes; nullopt when it cannot be read or holds more than maxSize bytes.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                       std::size_t maxSize);
// Saves bytes as the file at path so that a failed save leaves the old file as it was: a
// unique temporary file beside it, flushed to the disk and given the old file's mode (a
// new file: the creation mask's), is renamed over it. A link is followed and its target
// replaced; a device or a pipe is written in place, a pipe without a reader failing at
// once; a folder is refused. False when anything failed.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace vdx::platform
