/*
 * Shows a directory as a list, folders first and matching files after them, and walks the tree
 * when a folder is chosen. Fill builds entries_ and the node chain in one order, and EntryOf pairs
 * a node with its entry by position, so the two must change together. ClickEntry and LeaveAt use
 * that pairing to tell files from folders; Open changes Path and refills. The driver path at the
 * end is separate state shared by the whole program.
 */
#include "file_list.h"

#include <algorithm>

#include "input.h"
#include "platform/codepage.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/services.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

// path.dat's first line names a folder; far more than any path is never read.
constexpr std::size_t kMaxPathDatBytes = 4096;

// The dots must be a whole path part: "a/../" climbs, while a folder called "a.." does not.
bool EndsWithParent(std::string_view path) {
  return path == ".." || path.ends_with("/..") || path == "../" || path.ends_with("/../");
}

std::string& DriverPathText() {
  static std::string path;
  return path;
}

}  // namespace

FileListBox::FileListBox(int x1, int y1, int x2, int y2, std::uint16_t commandNo, bool multiSelect,
                         bool allowDuplicates, std::uint8_t barFlags, std::uint8_t arrowFlags,
                         std::string_view path, std::string_view mask)
    : ListBox(x1, y1, x2, y2, commandNo, multiSelect, allowDuplicates, barFlags, arrowFlags,
              nullptr),
      Mask(CutText(mask)),
      Path(path) {
  // During construction this runs this class's Fill, even for a derived class that overrides it.
  Fill();
}

void FileListBox::Store(ObjectStream& stream) const {
  ListBox::Store(stream);
  stream.PutFixedText(platform::Utf8ToCp437Shown(Path), kMaxText);
  stream.PutFixedText(Mask, kMaxText);
}

void FileListBox::Fill() {
  SetList(nullptr);
  ResetNodeCounter();
  entries_.clear();
  chosen_file_.clear();
  platform::DirEntry entry;
  for (bool more = platform::ListFirst(Path + "*.*", platform::attr::kAnyFile, entry); more;
       more = platform::ListNext(entry)) {
    // An exact comparison, so a folder carrying a further attribute bit is left out. ".." stays in
    // the list as the way up.
    if (entry.attr == platform::attr::kDirectory && entry.name != ".")
      entries_.push_back({entry.name, platform::Utf8ToCp437Shown(entry.name), true});
  }
  std::vector<Entry> files;
  for (bool more =
           platform::ListFirst(Path + platform::Cp437ToUtf8(Mask), platform::attr::kAnyFile, entry);
       more; more = platform::ListNext(entry)) {
    if (entry.attr & platform::attr::kArchive)
      files.push_back({entry.name, platform::Utf8ToCp437Shown(entry.name), false});
  }
  // By the names as shown, which is the order the user reads.
  std::stable_sort(files.begin(), files.end(),
                   [](const Entry& a, const Entry& b) { return a.shown < b.shown; });
  entries_.insert(entries_.end(), files.begin(), files.end());
  // Built from the last entry to the first, each new node taking the chain so far as its Next, so
  // the chain ends up in the order of entries_.
  std::unique_ptr<StringNode> nodes;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    nodes = NewNode(it->folder ? "<" + it->shown + ">" : it->shown, std::move(nodes));
  FirstNode = std::move(nodes);
  TopNode = FirstNode.get();
  Recount();
  UpdateRanges(true);
  ResetNodeCounter();
  if (Event().DrawNow) DrawEntries();
}

// Counts along the chain to the node's position. A null node, or one from another list, gives
// nullptr.
const FileListBox::Entry* FileListBox::EntryOf(const StringNode* node) const {
  std::size_t n = 0;
  for (const StringNode* at = FirstNode.get(); at && n < entries_.size(); at = at->Next.get(), ++n)
    if (at == node) return &entries_[n];
  return nullptr;
}

bool FileListBox::EnterOpens(const StringNode& node) {
  const Entry* entry = EntryOf(&node);
  return entry && entry->folder;
}

// The base runs first, so that the text it may leave for a folder is cleared afterwards.
void FileListBox::LeaveAt(const StringNode& node) {
  ListBox::LeaveAt(node);
  const Entry* entry = EntryOf(&node);
  chosen_file_ = entry && !entry->folder ? entry->onDisk : std::string();
  if (entry && entry->folder) Event().ChosenText.clear();
}

void FileListBox::ClickEntry() {
  ListBox::ClickEntry();
  chosen_file_.clear();
  StringNode* chosen = FirstNode.get();
  while (chosen && !chosen->Marked) chosen = chosen->Next.get();
  const Entry* entry = EntryOf(chosen);
  if (!entry) return;
  if (!entry->folder) {
    chosen_file_ = entry->onDisk;
    return;
  }
  Event().ChosenText.clear();
  // Open refills entries_, which destroys the entry; the copied name outlives that.
  Open(std::string(entry->onDisk));
}

void FileListBox::Open(std::string_view directory) {
  if (directory == "..") {
    // Up from the working directory, or from a path that already climbs, means one more "..".
    if (Path.empty() || EndsWithParent(Path)) {
      Path += "../";
    } else {
      // Drops the trailing "/" and then the last name: "a/b/" becomes "a/", and "a/" becomes
      // empty.
      do {
        Path.pop_back();
      } while (!Path.empty() && Path.back() != '/');
    }
  } else {
    Path += std::string(directory) + "/";
  }
  const bool drawNow = Event().DrawNow;
  // Keeps Fill from drawing the entries by itself, since the whole list is drawn once below.
  Event().DrawNow = false;
  Fill();
  Event().DrawNow = drawNow;
  {
    PointerHidden hidden;
    Draw();
  }
  platform::WaitMs(200);
}

const std::string& DriverPath() {
  return DriverPathText();
}

void ReadDriverDirectory() {
  const auto bytes = platform::ReadFileStart("path.dat", kMaxPathDatBytes);
  if (!bytes) return;
  // Without a line feed the search yields the end, so the whole text read counts as the line.
  std::string line(bytes->begin(), std::find(bytes->begin(), bytes->end(), '\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  DriverPathText() = CutText(line);
}

}  // namespace vdx::toolkit
