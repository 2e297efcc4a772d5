/*
 * Offers DOS-style file searches on top of std::filesystem, along with the working and home
 * folders. ListFirst reads the whole folder at once, filters and sorts it into a single listing
 * shared by the process, and ListNext then hands out the entries one by one. A new ListFirst or a
 * reset discards the earlier listing, so two searches cannot be interleaved.
 */
#include "platform/directory.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/directory_state.h"

namespace vdx::platform {

namespace fs = std::filesystem;

namespace {

// The listing in progress. Invariant: next <= entries.size().
struct Listing {
  std::vector<DirEntry> entries;
  std::size_t next = 0;
};

Listing& CurrentListing() {
  static Listing listing;
  return listing;
}

unsigned char Upper(char c) {
  return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
}

// Remembers only the latest star instead of recursing: on a mismatch that star swallows one more
// character and matching resumes behind it. With "a*b" and "acbb" the star takes nothing, then
// "c", then "cb", after which both strings end together.
bool GlobMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // The star is tested before the literal comparison, so a '*' in a file name cannot use it up
    // as an ordinary character.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::uint8_t Attributes(const fs::directory_entry& entry, const std::string& name) {
  std::error_code ec;
  const bool hidden = name.size() > 1 && name[0] == '.' && name != "..";
  std::uint8_t a = hidden ? attr::kHidden : 0;
  if (entry.is_directory(ec)) return a | attr::kDirectory;
  a |= attr::kArchive;
  if (access(entry.path().c_str(), W_OK) != 0) a |= attr::kReadOnly;
  return a;
}

// Directories, hidden and system entries are listed only when asked for; plain files always.
bool Wanted(std::uint8_t entryAttr, std::uint8_t requested) {
  constexpr std::uint8_t kSelective = attr::kHidden | attr::kSystem | attr::kDirectory;
  // Any selective bit the entry has and the request lacks bars it. A hidden folder carries 2 + 16,
  // so a request for 16 alone leaves 2 over and skips it.
  return (entryAttr & kSelective & ~requested) == 0;
}

}  // namespace

void ResetDirectoryListing() {
  CurrentListing() = Listing{};
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (GlobMatch(pattern, name)) return true;
  // DOS: a name without an extension matches "NAME.*" and "NAME.".
  if (name.find('.') != std::string_view::npos || name == "." || name == "..") return false;
  // "READ*.*" fails on "README" for want of a dot; without its ".*" it becomes "READ*" and
  // matches.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  }
  if (!pattern.empty() && pattern.back() == '.') {
    return GlobMatch(pattern.substr(0, pattern.size() - 1), name);
  }
  return false;
}

bool ListFirst(std::string_view mask, std::uint8_t attribute, DirEntry& entry) {
  Listing& listing = CurrentListing();
  // Cleared before the folder is opened, so that after a failure ListNext finds nothing rather
  // than entries of the previous search.
  listing = Listing{};
  const std::size_t slash = mask.rfind('/');
  // The folder keeps its trailing slash, so a mask such as "/x" searches "/" and not an empty
  // path.
  const std::string folder =
      slash == std::string_view::npos ? "." : std::string(mask.substr(0, slash + 1));
  std::string pattern(slash == std::string_view::npos ? mask : mask.substr(slash + 1));
  if (pattern.empty()) pattern = "*.*";

  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  // "." and ".." first, as DOS lists them, then the entries by name.
  std::vector<DirEntry> found;
  auto consider = [&](const std::string& name, std::uint8_t a, std::uint64_t size) {
    if (Wanted(a, attribute) && WildcardMatch(pattern, name)) found.push_back({name, a, size});
  };
  consider(".", attr::kDirectory, 0);
  if (fs::weakly_canonical(folder, ec) != fs::path("/")) consider("..", attr::kDirectory, 0);
  const auto firstNamed = static_cast<std::ptrdiff_t>(found.size());
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    // A separate error code keeps trouble with one entry out of ec, which would end the whole
    // loop.
    std::error_code statError;
    const bool regular = it->is_regular_file(statError);
    // These tests follow symbolic links, so a link counts as what it points to; devices, pipes and
    // dangling links are left out.
    if (!regular && !it->is_directory(statError)) continue;
    const std::uint64_t size = regular ? it->file_size(statError) : 0;
    consider(name, Attributes(*it, name), statError ? 0 : size);
  }
  // Sorting starts behind the dot entries to keep them in front. Names compare by byte, so "B"
  // comes before "a".
  std::sort(found.begin() + firstNamed, found.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  listing.entries = std::move(found);
  return ListNext(entry);
}

bool ListNext(DirEntry& entry) {
  Listing& listing = CurrentListing();
  if (listing.next >= listing.entries.size()) return false;
  entry = listing.entries[listing.next++];
  return true;
}

std::string WorkingDirectory() {
  std::error_code ec;
  const fs::path path = fs::current_path(ec);
  return ec ? std::string() : path.string();
}

std::string HomeDirectory() {
  std::error_code ec;
  const auto isFolder = [&](const char* path) {
    return path && path[0] == '/' && fs::is_directory(path, ec);
  };
  // A HOME that is unset, relative or no folder falls through to the account's entry, which must
  // pass the same test.
  if (const char* home = std::getenv("HOME"); isFolder(home)) return home;
  const passwd* account = ::getpwuid(::getuid());
  return account && isFolder(account->pw_dir) ? account->pw_dir : std::string();
}

bool ChangeDirectory(std::string_view path) {
  std::error_code ec;
  fs::current_path(fs::path(path), ec);
  return !ec;
}

bool SelectDrive(char) {
  return false;
}

bool DriveDirectory(char, std::string&) {
  return false;
}

}  // namespace vdx::platform
