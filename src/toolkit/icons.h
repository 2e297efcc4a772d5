#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vdx::toolkit {

// One loaded icon: the picture is a saved-image block of the graphics device.
struct IconEntry {
  std::string IconFile;
  std::uint16_t ImageBytes = 0;
  std::vector<std::uint8_t> Picture;
};

// The loaded icons, the most recently added first. Invariant: every entry's Picture holds
// ImageBytes bytes.
class IconList {
 public:
  void Add(IconEntry entry) { entries_.push_front(std::move(entry)); }
  // The picture of the first entry whose name equals name exactly, or nullptr.
  const std::vector<std::uint8_t>* Find(std::string_view name) const;
  void Clear() { entries_.clear(); }

  const std::deque<IconEntry>& Entries() const { return entries_; }

 private:
  std::deque<IconEntry> entries_;
};

}  // namespace vdx::toolkit
