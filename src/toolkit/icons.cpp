#include "icons.h"

#include <algorithm>

namespace vdx::toolkit {

const std::vector<std::uint8_t>* IconList::Find(std::string_view name) const {
  const auto hit = std::find_if(entries_.begin(), entries_.end(),
                                [name](const IconEntry& entry) { return entry.IconFile == name; });
  return hit == entries_.end() ? nullptr : &hit->Picture;
}

}  // namespace vdx::toolkit
