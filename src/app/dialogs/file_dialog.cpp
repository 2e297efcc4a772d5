/*
 * Runs the modal dialog that picks a file for loading or saving and returns its full path.
 * RunFileDialog builds the dialog, fills the name line, locks it in load mode and waits; the hook
 * then routes list choices, typed patterns and the buttons. The list holds the current folder and
 * mask, while the dialog remembers the last chosen entry both as shown and as spelled on disk.
 * Text on the screen is in code page 437 and paths are in UTF-8, so conversions happen where the
 * two meet.
 */
#include "app/dialogs/file_dialog.h"

#include <algorithm>

#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/messages.h"
#include "app/page_controls.h"
#include "output/file_names.h"
#include "platform/codepage.h"
#include "platform/directory.h"
#include "toolkit/application.h"
#include "toolkit/editor.h"
#include "toolkit/file_list.h"
#include "toolkit/list_box.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;
using namespace dialog_parts;

namespace {

// All false until ProbeDrives has run, and without a true entry BuildContents adds no drive
// buttons.
DriveTable drives{};

}  // namespace

DriveTable& Drives() {
  return drives;
}

void ProbeDrives() {
  // Trying a drive may change the working directory, so it is noted first and restored after the
  // loop.
  const std::string kept = platform::WorkingDirectory();
  for (int n = 0; n < 26; ++n)
    drives[static_cast<std::size_t>(n)] = platform::SelectDrive(static_cast<char>('A' + n));
  platform::ChangeDirectory(kept);
}

namespace {
namespace file {
constexpr std::uint16_t kList = 1;
constexpr std::uint16_t kPath = 4;
constexpr std::uint16_t kName = kNameLine;
// Drive n has command 25 + n, so the letters A to Z take 25 to 50.
constexpr std::uint16_t kFirstDrive = 25;
}  // namespace file

// A typed name the dialog cannot take as it stands: a wildcard, a folder, a character code
// page 437 lacks (typed as "?"), or a name that would be saved hidden or as no name at all.
bool NameRefused(std::string_view name) {
  // The blank test has to stand before front(), which must not be called on an empty string.
  // "*.dat", "a/b" and ".x" are all refused.
  return name.find_first_of("*?/") != std::string_view::npos ||
         output::WithoutBlanks(name).empty() || name.front() == '.';
}

// The path line holds the end of a longer path and shows its end.
void ShowPath(tk::Editor& line, std::string_view path) {
  std::string shown = platform::Utf8ToCp437Shown(path);
  // The length is measured after the conversion, in the one-byte characters the line displays. Of
  // 300 characters the first 45 are dropped and the last 255 stay.
  if (shown.size() > kLongLine) shown.erase(0, shown.size() - kLongLine);
  line.SetText(shown);
  // Scrolls so that the end is visible with one column to spare: 60 characters in 41 columns give
  // an offset of 20. A short text would give a negative offset, hence the lower limit of 0.
  line.HOffset = std::max<std::int32_t>(0, line.TextLength - line.Cols + 1);
  if (line.HControl) line.HControl->Value = line.HOffset;
}
}  // namespace

FileDialog::FileDialog(std::string_view title)
    : ProgramDialog(130, 100, 510, 380, kAllFlags, kAllFlags, title) {}

// Places five buttons to a row. For k = 7 that is column 2 of row 1, giving the rectangle 276, 130
// to 300, 145.
ControlPlace FileDialog::DriveButtonRect(int k) {
  const int x = 220 + 28 * (k % 5);
  const int y = 110 + 20 * (k / 5);
  return {x, y, x + 24, y + 15};
}

void FileDialog::BuildContents(std::string_view directory, std::string_view pattern) {
  CommandNo = dialog_number::kFile;
  ClearDrawNow();
  Insert(TextLabel(20, 35, "Dateiname:"));
  Insert(InputLine(20, 46, 200, file::kName, kLongLine));
  auto list = std::make_unique<tk::FileListBox>(20, 66, 200, 200, file::kList, false, false,
                                                tk::bars::kVertical, 0, directory, pattern);
  // Taken before the move, which leaves the pointer empty; the list is still needed for Fill at
  // the end.
  tk::FileListBox& files = *list;
  Insert(std::move(list));
  Insert(PushButton(220, 66, 350, 81, 'O', tk::command::kOk, "{O}k"));
  Insert(PushButton(220, 85, 350, 100, 'A', tk::command::kCancel, "{A}bbrechen"));
  auto path = InputLine(20, 210, 350, file::kPath, kLongLine);
  MakeShownOnly(*path);
  ShowPath(*path, directory);
  Insert(std::move(path));
  int k = 0;
  for (int n = 0; n < 26; ++n) {
    if (!drives[static_cast<std::size_t>(n)]) continue;
    // k advances only for drives that were found, so the buttons have no gaps. If only A and C
    // exist, C gets the second place but keeps command 27.
    const ControlPlace place = DriveButtonRect(k++);
    const char letter[] = {static_cast<char>('A' + n), ':', 0};
    Insert(PushButton(place.x1, place.y1, place.x2, place.y2, 0,
                      static_cast<std::uint16_t>(file::kFirstDrive + n), letter));
  }
  files.Fill();
}

void FileDialog::CommandHook() {
  DrawingHook drawing;
  auto& event = tk::Event();
  // A copy, because Confirm and Cancel clear the event's command while later tests still follow.
  const std::uint16_t command = event.Command;
  if (command == file::kList) ChooseEntry();
  if (command == tk::command::kOk) Confirm();
  if (command == tk::command::kCancel || command == tk::command::kWindowClosed) Cancel();
  if (command == file::kName) ApplyTypedPattern();
  // Linux has no drive letters, so a drive button has no drive to change to.
  event.Command = 0;
}

std::string FileDialog::NameLine() const {
  return TextOf(const_cast<FileDialog&>(*this), file::kName);
}

void FileDialog::SetLine(std::uint16_t command, std::string_view text) {
  SetDataOf(command, std::string(text));
}

void FileDialog::ChooseEntry() {
  auto* list = dynamic_cast<tk::FileListBox*>(FindByCommand(file::kList));
  if (!list) return;
  // The list leaves no text for a folder it walked into.
  const std::string& chosen = tk::Event().ChosenText;
  // After a folder change the name line goes back to the mask, so no earlier file name is left
  // standing there.
  SetLine(file::kName, chosen.empty() ? list->Mask : chosen);
  // Both spellings are kept so that Confirm can recognise the listed file by its displayed name
  // and still use the disk name.
  chosen_ = {chosen, list->ChosenFile()};
  if (auto* path = dynamic_cast<tk::Editor*>(FindByCommand(file::kPath)))
    ShowPath(*path, list->Path);
}

void FileDialog::Confirm() {
  auto* list = dynamic_cast<tk::FileListBox*>(FindByCommand(file::kList));
  const std::string name = NameLine();
  tk::Event().Command = 0;
  if (!list) return;
  // A file chosen from the list is taken by its name on the disk, however it is shown.
  const bool listed = !chosen_.onDisk.empty() && name == chosen_.shown;
  // Only typed names are checked. A listed file may show a "?" for a character the code page
  // lacks, and would otherwise be refused.
  if (!listed && NameRefused(name)) {
    const auto box = MakeInputErrorBox();
    box->Draw();
    box->Press();
    // Cleared again after the box, so that no command from it is taken for one of this dialog's.
    // Returning without Close keeps the dialog open.
    tk::Event().Command = 0;
    return;
  }
  // The parts are joined without a separator, so Path has to end in "/". This is the one place
  // where result_ is set.
  result_ = list->Path + (listed ? chosen_.onDisk : platform::Cp437ToUtf8(name));
  Close();
  tk::Event().Command = 0;
}

void FileDialog::Cancel() {
  SetLine(file::kName, "");
  Close();
  tk::Event().Command = 0;
}

void FileDialog::ApplyTypedPattern() {
  auto* line = dynamic_cast<tk::Editor*>(FindByCommand(file::kName));
  auto* list = dynamic_cast<tk::FileListBox*>(FindByCommand(file::kList));
  // In load mode the line is not editable, so this returns and the mask stays as it is.
  if (!line || !list || !line->Editable) return;
  const std::string text = NameLine();
  // A text without a wildcard is a file name and is left for Confirm.
  if (text.find_first_of("*?") == std::string::npos) return;
  list->Mask = text;
  RefillList();
}

void FileDialog::RefillList() {
  auto* list = dynamic_cast<tk::FileListBox*>(FindByCommand(file::kList));
  if (!list) return;
  // Drawing is off while the list is refilled and on again for a single redraw.
  ClearDrawNow();
  list->Fill();
  tk::Event().DrawNow = true;
  list->Draw();
}

std::string RunFileDialog(std::string_view title, std::string_view mask, std::string_view directory,
                          std::string_view defaultName, FileMode mode) {
  ClearDrawNow();
  if (tk::Application* app = tk::Windowing().App) app->ReleasePressed();
  FileDialog dialog(platform::Utf8ToCp437(title));
  std::string folder(directory);
  // BuildContents needs the trailing "/"; an empty directory becomes "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  // Here defaultName is the pattern the list filters by, while mask becomes the first text of the
  // name line.
  dialog.BuildContents(folder, defaultName);
  dialog.SetDataOf(file::kName, std::string(mask));
  auto* name = dynamic_cast<tk::Editor*>(dialog.FindByCommand(file::kName));
  // The call toggles, so the state is tested first; otherwise it could unlock a locked line.
  if (mode == FileMode::kLoad && name && name->Editable) name->ToggleEditable();
  RunModal(dialog);
  return dialog.Result();
}

}  // namespace vdx::app
