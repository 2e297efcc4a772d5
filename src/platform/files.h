#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whole files: read without waiting on pipes or devices, saved without losing the old file.
namespace vdx::platform {

// The first bytes of a regular file, at most limit of them; nullopt when it cannot be read
// or is no regular file (a pipe or a device could keep the reader waiting for ever).
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, std::size_t limit);
// The whole file, read as ReadFileStart reads; nullopt also when it holds more than
// maxSize bytes.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path,
                                                       std::size_t maxSize);
// A write beyond the file-size limit (RLIMIT_FSIZE) then fails with its error instead of
// ending the program half-way through a save.
void IgnoreFileSizeSignal();
// Saves bytes as the file at path so that a failed save leaves the old file as it was: a
// unique temporary file beside it, flushed to the disk and given the old file's mode (a
// new file: the creation mask's), is renamed over it. A link is followed and its target
// replaced; a device or a pipe is written in place, a pipe without a reader failing at
// once; a folder and a file the user may not write are refused. False when anything
// failed.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace vdx::platform
