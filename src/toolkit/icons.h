#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "icon_file.h"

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

// Draws the icon file's pixels at (x, y) on the draw page and sets size to its W and H.
// False, size unchanged and nothing drawn, when the file cannot be opened or lacks the
// signature.
bool ReadIcon(const std::filesystem::path& name, int x, int y, IconSize& size);

// Far more icon files than the program's buttons show; a folder's further ones are not read.
inline constexpr int kMaxIconFiles = 256;

// Renders the "*.ico" files of the folder ("" the working directory, else ending in "/"),
// the first kMaxIconFiles the listing gives, on the hidden page and keeps each picture under
// its upper-cased name, as icon buttons ask for it. A file that cannot be read still gets
// an entry: the picture of the previous icon's size at the same place.
void LoadIcons(std::string_view folder = {});
void FreeIcons();
// The picture of the most recently loaded icon of exactly that name, or nullptr.
const std::vector<std::uint8_t>* FindIcon(std::string_view name);

}  // namespace vdx::toolkit
