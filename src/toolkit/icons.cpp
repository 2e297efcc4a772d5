/*
 * Renders icon files on the hidden page and keeps each as a saved-image block that can be looked
 * up by name. LoadIcons draws every file at the same spot through ReadIcon, CaptureIcon saves that
 * rectangle, and the shared list takes the result.
 */
#include "icons.h"

#include <algorithm>

#include "input.h"
#include "platform/directory.h"
#include "platform/graphics_device.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

using platform::Device;

constexpr int kHiddenPage = 1;
constexpr int kShownPage = 0;
constexpr int kIconX = 1;
constexpr int kIconY = 1;

// Changes only a to z; other bytes stay. Lookups compare exactly, so they must pass the upper-case
// form.
std::string UpperCase(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

IconEntry CaptureIcon(std::string name, IconSize size) {
  const auto& device = Device();
  // W is the largest column number, so the corner is inclusive: W 31 gives columns 1 to 32.
  const int x2 = kIconX + size.w;
  const int y2 = kIconY + size.h;
  IconEntry entry;
  entry.IconFile = std::move(name);
  entry.Picture.resize(device.SaveRectSize(kIconX, kIconY, x2, y2));
  entry.ImageBytes = static_cast<std::uint16_t>(entry.Picture.size());
  device.SaveRect(kIconX, kIconY, x2, y2, entry.Picture);
  return entry;
}

}  // namespace

// Entries are added at the front, so the newest of equal names is found. The pointer leads into
// the list and is invalid after Clear.
const std::vector<std::uint8_t>* IconList::Find(std::string_view name) const {
  const auto hit = std::find_if(entries_.begin(), entries_.end(),
                                [name](const IconEntry& entry) { return entry.IconFile == name; });
  return hit == entries_.end() ? nullptr : &hit->Picture;
}

bool ReadIcon(const std::filesystem::path& name, int x, int y, IconSize& size) {
  const auto image = ReadIconFile(name);
  if (!image) return false;
  size = image->size;
  auto& device = Device();
  for (int row = 0; row < image->Height(); ++row) {
    for (int column = 0; column < image->Width(); ++column) {
      device.SetPixel(x + column, y + row, image->At(column, row));
    }
  }
  return true;
}

void LoadIcons(std::string_view folder) {
  auto& device = Device();
  // Restores the caller's viewport on return; the draw page is not covered and is set back by hand
  // below.
  ViewportKept kept;
  device.SetClipView(0, 0, platform::GraphicsDevice::kWidth - 1,
                     platform::GraphicsDevice::kHeight - 1, true);
  device.SetDrawPage(kHiddenPage);
  IconSize size;  // a file that cannot be read keeps the previous icon's size
  platform::DirEntry file;
  const std::string mask = std::string(folder) + "*.ico";
  int count = 0;
  for (bool found = platform::ListFirst(mask, platform::attr::kArchive, file);
       found && count < kMaxIconFiles; found = platform::ListNext(file), ++count) {
    ReadIcon(std::string(folder) + file.name, kIconX, kIconY, size);
    Icons().Add(CaptureIcon(UpperCase(file.name), size));
  }
  device.SetDrawPage(kShownPage);
}

void FreeIcons() {
  Icons().Clear();
}

const std::vector<std::uint8_t>* FindIcon(std::string_view name) {
  return Icons().Find(name);
}

}  // namespace vdx::toolkit
