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
// Writes a temporary file beside path and renames it over path, so that a failed save
// leaves the old file as it was; a path that is a device, pipe or link is written to
// directly. False when anything failed.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace vdx::platform
