#pragma once

#include <string>
#include <string_view>

namespace vdx::output {

// The name a save writes: the file name (not its folders, which Linux tells apart by case)
// upper-cased in a..z, its extension replaced by extension (".DAT", ".PRN", ".FUN",
// ".PCX"), or extension appended to a name without one.
std::string CompleteFileName(std::string_view path, std::string_view extension);

// The text without its blanks and 255 fill characters: what tells an empty name.
std::string WithoutBlanks(std::string_view text);

}  // namespace vdx::output
