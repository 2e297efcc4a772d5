#include "file_list.h"

#include <algorithm>
#include <optional>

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

bool IsDirectoryNode(const StringNode& node) {
  return !node.Text.empty() && node.Text.front() == '<';
}

// The name as the program shows it, or nothing for a name it could not open again.
std::optional<std::string> ShownName(const std::string& onDisk) {
  std::string shown = platform::Utf8ToCp437(onDisk);
  if (platform::Cp437ToUtf8(shown) != onDisk || shown.size() > kMaxText - 2) return std::nullopt;
  return shown;
}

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
      Path(CutText(path)) {
  Fill();
}

void FileListBox::Store(ObjectStream& stream) const {
  ListBox::Store(stream);
  stream.PutFixedText(Path, kMaxText);
  stream.PutFixedText(Mask, kMaxText);
}

void FileListBox::Fill() {
  SetList(nullptr);
  ResetNodeCounter();
  const std::string folder = platform::Cp437ToUtf8(Path);
  platform::DirEntry entry;
  std::unique_ptr<StringNode>* tail = &FirstNode;
  for (bool more = platform::ListFirst(folder + "*.*", platform::attr::kAnyFile, entry); more;
       more = platform::ListNext(entry)) {
    if (entry.attr != platform::attr::kDirectory || entry.name == ".") continue;
    const auto shown = ShownName(entry.name);
    if (!shown) continue;
    *tail = NewNode("<" + *shown + ">", nullptr);
    tail = &(*tail)->Next;
  }
  for (bool more = platform::ListFirst(folder + platform::Cp437ToUtf8(Mask),
                                       platform::attr::kAnyFile, entry);
       more; more = platform::ListNext(entry)) {
    if (!(entry.attr & platform::attr::kArchive)) continue;
    if (const auto shown = ShownName(entry.name)) InsertFile(*shown);
  }
  TopNode = FirstNode.get();
  Recount();
  UpdateRanges(true);
  ResetNodeCounter();
}

void FileListBox::InsertFile(std::string_view name) {
  if (!AllowDuplicates && FirstNode && FirstNode->FindText(name)) return;
  // After the directories, before the first file that sorts after the name.
  std::unique_ptr<StringNode>* link = &FirstNode;
  while (*link && (IsDirectoryNode(**link) || (*link)->Text < name)) link = &(*link)->Next;
  *link = NewNode(name, std::move(*link));
  TopNode = FirstNode.get();
  Recount();
  UpdateRanges(true);
  if (Event().DrawNow) DrawEntries();
}

bool FileListBox::EnterOpens(const StringNode& node) {
  return IsDirectoryNode(node);
}

void FileListBox::ClickEntry() {
  ListBox::ClickEntry();
  StringNode* chosen = FirstNode.get();
  while (chosen && !chosen->Marked) chosen = chosen->Next.get();
  if (!chosen || !IsDirectoryNode(*chosen)) return;
  Event().ChosenText.clear();
  const std::string& text = chosen->Text;
  Open(std::string_view(text).substr(1, text.size() >= 2 ? text.size() - 2 : 0));
}

void FileListBox::Open(std::string_view directory) {
  if (directory == "..") {
    // Up from the working directory, or from a path that already climbs, means one more "..".
    if (Path.empty() || EndsWithParent(Path)) {
      if (Path.size() + 3 > kMaxText) return;
      Path += "../";
    } else {
      do {
        Path.pop_back();
      } while (!Path.empty() && Path.back() != '/');
    }
  } else {
    if (Path.size() + directory.size() + 1 > kMaxText) return;
    Path += std::string(directory) + "/";
  }
  const bool drawNow = Event().DrawNow;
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
  std::string line(bytes->begin(), std::find(bytes->begin(), bytes->end(), '\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  DriverPathText() = CutText(line);
}

}  // namespace vdx::toolkit
