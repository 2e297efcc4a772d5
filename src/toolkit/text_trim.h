#pragma once

#include <string>
#include <string_view>

namespace vdx::toolkit {

// Removes trailing characters 32 and 255; the first character always remains.
std::string TrimRow(std::string_view text);

}  // namespace vdx::toolkit
