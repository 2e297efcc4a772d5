/*
 * Builds and runs the modal dialogs for files, colours, searching and printing, and the message
 * boxes. BuildContents inserts controls that carry command numbers, and CommandHook reads the
 * number from the shared tk::Event() and calls the matching method. Data moves to and from the
 * controls by the same numbers, so they must be distinct within a dialog. The file dialog keeps
 * its result itself; the search dialog leaves its text in the event; the printer dialog uses
 * CommandInfo and the shared printer settings; the colour dialogs write straight into the shared
 * scheme and RGB tables.
 */
#include "output/dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formula/state.h"
#include "output/file_names.h"
#include "output/printer_settings.h"
#include "platform/codepage.h"
#include "platform/directory.h"
#include "platform/graphics_device.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/editor.h"
#include "toolkit/file_list.h"
#include "toolkit/input.h"
#include "toolkit/palette_file.h"
#include "toolkit/scroll.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/video_palette.h"

namespace vdx::output {

namespace tk = toolkit;

namespace {

constexpr std::uint8_t kAllFlags = 255;
constexpr int kLineHeight = 14;
constexpr int kLongLine = 255;

std::unique_ptr<tk::Label> Caption(int x, int y, std::string_view text) {
  return std::make_unique<tk::Label>(x, y, 0, 0, 1, 0, 0, platform::Utf8ToCp437(text));
}

// The lower edge follows from kLineHeight: a line at y 46 ends at 60.
std::unique_ptr<tk::Editor> Line(int x1, int y1, int x2, std::uint16_t command, int width) {
  return std::make_unique<tk::Editor>(x1, y1, x2, y1 + kLineHeight, 0, command, 1, width, 0, 0);
}

// hotLetter sets the key, while the braces in text only mark a letter, so the two have to be kept
// in step. With 0 the button has no hot key, as for the drives.
std::unique_ptr<tk::Button> Push(int x1, int y1, int x2, int y2, char hotLetter,
                                 std::uint16_t command, std::string_view text) {
  const std::uint16_t hotKey = hotLetter == 0 ? 0 : platform::LetterScanCode(hotLetter);
  return std::make_unique<tk::Button>(x1, y1, x2, y2, hotKey, command, platform::Utf8ToCp437(text));
}

// A bar of the dialogs: its two 30 x 30 buttons at (x1, y) and (x2, y).
std::unique_ptr<tk::SpinControl> Bar(int x1, int x2, int y, std::uint16_t command, double max) {
  return std::make_unique<tk::SpinControl>(x1, y, x2, y, 30, 30, command, 0.0, max, 1.0, 17, 16);
}

// ToggleEditable flips the state, so it is called only while the line is editable; a second call
// would otherwise open the line again.
void MakeShownOnly(tk::Editor& line) {
  line.SetKind(tk::kStatic);
  if (line.Editable) line.ToggleEditable();
}

// Also gives an empty string when the control's data is no text, so a caller cannot tell that from
// an empty line.
std::string TextOf(tk::Group& group, std::uint16_t command) {
  tk::DataRecord record;
  group.GetDataOf(command, record);
  const auto* text = std::get_if<std::string>(&record);
  return text ? *text : std::string();
}

int MaxColour() {
  return platform::Device().MaxColor();
}

// Used while a dialog is being filled; RunModal draws it as a whole afterwards.
void ClearDrawNow() {
  tk::Event().DrawNow = false;
}

// DrawNow for the hook's own redraws, cleared when it returns.
struct DrawingHook {
  DrawingHook() { tk::Event().DrawNow = true; }
  // Clears the flag rather than restoring it: after a nested dialog's hook has run, DrawNow is
  // false in the outer hook too.
  ~DrawingHook() { tk::Event().DrawNow = false; }
  DrawingHook(const DrawingHook&) = delete;
  DrawingHook& operator=(const DrawingHook&) = delete;
};

// Entry 0 is A: and entry 25 is Z:. All are zero until ProbeDrives has run, and a file dialog
// built before that has no drive buttons.
DriveTable drives{};

}  // namespace

DriveTable& Drives() {
  return drives;
}

// A drive is probed by selecting it, so the working directory is noted first and set again at the
// end.
void ProbeDrives() {
  const std::string kept = platform::WorkingDirectory();
  for (int n = 0; n < 26; ++n)
    drives[static_cast<std::size_t>(n)] = platform::SelectDrive(static_cast<char>('A' + n));
  platform::ChangeDirectory(kept);
}

// Pressed views are released first, so that none stays pressed in a dialog already closed.
void ProgramDialog::Close() {
  tk::ReleasePressedViews();
  tk::Window::Close();
}

// The screen under the dialog has to be saved before Draw covers it. Without an application
// nothing is shown and the dialog keeps the state it was built with.
void RunModal(tk::Window& dialog) {
  tk::Application* app = tk::Windowing().App;
  if (!app) return;
  tk::SaveUnder(dialog);
  dialog.Draw();
  app->ExecModal(dialog);
}

// FileDialog

namespace {
namespace file {
constexpr std::uint16_t kList = 1;
constexpr std::uint16_t kPath = 4;
// The search dialog uses this number for its text line as well.
constexpr std::uint16_t kName = 10101;
// The letter's index is added: A: is 25, C: is 27 and Z: is 50, clear of the other numbers in this
// dialog.
constexpr std::uint16_t kFirstDrive = 25;
}  // namespace file

// A typed name the dialog cannot take as it stands: a wildcard, a folder, a character code
// page 437 lacks (typed as "?"), or a name that would be saved hidden or as no name at all.
bool NameRefused(std::string_view name) {
  // The test for an empty name has to stay ahead of front(), which is undefined on an empty
  // string.
  return name.find_first_of("*?/") != std::string_view::npos || WithoutBlanks(name).empty() ||
         name.front() == '.';
}

// The path line holds the end of a longer path and shows its end.
void ShowPath(tk::Editor& line, std::string_view path) {
  std::string shown = platform::Utf8ToCp437Shown(path);
  if (shown.size() > kLongLine) shown.erase(0, shown.size() - kLongLine);
  line.SetText(shown);
  // Scrolls to the end with one column to spare: 60 characters in 40 columns give an offset of 21.
  // A text that fits gives 0.
  line.HOffset = std::max<std::int32_t>(0, line.TextLength - line.Cols + 1);
  if (line.HControl) line.HControl->Value = line.HOffset;
}
}  // namespace

FileDialog::FileDialog(std::string_view title)
    : ProgramDialog(130, 100, 510, 380, kAllFlags, kAllFlags, title) {}

// k counts the buttons shown, not the letters, at five to a row. For k = 7 the button is third in
// the second row, at x 276 and y 130.
ControlPlace FileDialog::DriveButtonRect(int k) {
  const int x = 220 + 28 * (k % 5);
  const int y = 110 + 20 * (k / 5);
  return {x, y, x + 24, y + 15};
}

void FileDialog::BuildContents(std::string_view directory, std::string_view pattern) {
  CommandNo = dialog_number::kFile;
  ClearDrawNow();
  Insert(Caption(20, 35, "Dateiname:"));
  Insert(Line(20, 46, 200, file::kName, kLongLine));
  auto list = std::make_unique<tk::FileListBox>(20, 66, 200, 200, file::kList, false, false,
                                                tk::bars::kVertical, 0, directory, pattern);
  // Insert takes the pointer over, but the list box itself does not move, so this reference still
  // serves for Fill below.
  tk::FileListBox& files = *list;
  Insert(std::move(list));
  Insert(Push(220, 66, 350, 81, 'O', tk::command::kOk, "{O}k"));
  Insert(Push(220, 85, 350, 100, 'A', tk::command::kCancel, "{A}bbrechen"));
  auto path = Line(20, 210, 350, file::kPath, kLongLine);
  MakeShownOnly(*path);
  ShowPath(*path, directory);
  Insert(std::move(path));
  int k = 0;
  for (int n = 0; n < 26; ++n) {
    if (!drives[static_cast<std::size_t>(n)]) continue;
    // k advances only for drives that exist, so the buttons close up: with just C: and D: they
    // take places 0 and 1.
    const ControlPlace place = DriveButtonRect(k++);
    const char letter[] = {static_cast<char>('A' + n), ':', 0};
    Insert(Push(place.x1, place.y1, place.x2, place.y2, 0,
                static_cast<std::uint16_t>(file::kFirstDrive + n), letter));
  }
  files.Fill();
}

void FileDialog::CommandHook() {
  DrawingHook drawing;
  auto& event = tk::Event();
  // Copied because Confirm and Cancel clear the event's command while the tests below are still
  // running.
  const std::uint16_t command = event.Command;
  if (command == file::kList) ChooseEntry();
  if (command == tk::command::kOk) Confirm();
  if (command == tk::command::kCancel || command == tk::command::kWindowClosed) Cancel();
  if (command == file::kName) ApplyTypedPattern();
  // Linux has no drive letters, so a drive button has no drive to change to.
  event.Command = 0;
}

// TextOf needs a Group it may change, hence the cast in a const method.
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
  // After a step into a folder the line shows the mask again, so no file name from the previous
  // folder stays behind.
  SetLine(file::kName, chosen.empty() ? list->Mask : chosen);
  // Keeps the shown name together with the name on disk; Confirm compares the line with the first
  // and uses the second.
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
  // A listed name skips the check, since its shown form may hold "?" for a character that code
  // page 437 lacks. Once the line is edited it no longer equals chosen_.shown and is judged as
  // typed.
  if (!listed && NameRefused(name)) {
    const auto box = MakeInputErrorBox();
    box->Draw();
    box->Press();
    // The box's own OK must not be taken for another OK of this dialog, which stays open for a new
    // name.
    tk::Event().Command = 0;
    return;
  }
  // Path is the folder the list stands in now, which may not be the one the dialog opened with. A
  // listed name is already in its disk form; only a typed one is converted.
  result_ = list->Path + (listed ? chosen_.onDisk : platform::Cp437ToUtf8(name));
  Close();
  tk::Event().Command = 0;
}

// Leaves result_ alone; Confirm is what sets it, so a cancelled dialog hands back no path.
void FileDialog::Cancel() {
  SetLine(file::kName, "");
  Close();
  tk::Event().Command = 0;
}

void FileDialog::ApplyTypedPattern() {
  auto* line = dynamic_cast<tk::Editor*>(FindByCommand(file::kName));
  auto* list = dynamic_cast<tk::FileListBox*>(FindByCommand(file::kList));
  // In load mode the name line is not editable, so a pattern in it does not refill the list.
  if (!line || !list || !line->Editable) return;
  const std::string text = NameLine();
  // A text without wildcards is a file name and waits for OK.
  if (text.find_first_of("*?") == std::string::npos) return;
  list->Mask = text;
  RefillList();
}

// Drawing is off while the list fills and on again for a single Draw of the finished list.
void FileDialog::RefillList() {
  auto* list = dynamic_cast<tk::FileListBox*>(FindByCommand(file::kList));
  if (!list) return;
  ClearDrawNow();
  list->Fill();
  tk::Event().DrawNow = true;
  list->Draw();
}

// Returns the full path, or an empty string when the dialog was cancelled. A directory without a
// final "/" gets one, because Confirm joins folder and name directly.
std::string RunFileDialog(std::string_view title, std::string_view mask, std::string_view directory,
                          std::string_view defaultName, FileMode mode) {
  ClearDrawNow();
  if (tk::Application* app = tk::Windowing().App) app->ReleasePressed();
  FileDialog dialog(platform::Utf8ToCp437(title));
  std::string folder(directory);
  if (folder.empty() || folder.back() != '/') folder += '/';
  // defaultName goes to the list as its pattern, while mask is the text first shown in the name
  // line.
  dialog.BuildContents(folder, defaultName);
  dialog.SetDataOf(file::kName, std::string(mask));
  auto* name = dynamic_cast<tk::Editor*>(dialog.FindByCommand(file::kName));
  // When loading, a name can come only from the list; when saving, the line stays open for typing.
  if (mode == FileMode::kLoad && name && name->Editable) name->ToggleEditable();
  RunModal(dialog);
  return dialog.Result();
}

// PaletteEditor

namespace {
namespace palette {
constexpr std::uint16_t kElements = 1;
constexpr std::uint16_t kBar = 4;
constexpr std::uint16_t kPanel = 5;
constexpr std::uint16_t kRgb = 6;
constexpr std::uint16_t kSave = 7;
constexpr std::uint16_t kLoad = 8;
constexpr std::uint16_t kTake = 10100;
constexpr int kBarPauseMs = 100;
}  // namespace palette

// Entries without a name are left out, so a position in this list is not an index into the colour
// table. ChosenEntry therefore searches by name.
std::vector<std::string> SchemeNames() {
  std::vector<std::string> names;
  for (std::size_t n = 0; n < tk::ColorSchemeTable::kSize; ++n) {
    const std::string_view name = tk::ColorScheme().Name(static_cast<std::uint8_t>(n));
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

// Built from the back, because each new node takes the finished rest as its tail: for {"a", "b"}
// first b is made, then a in front of it.
std::unique_ptr<tk::StringNode> NodesOf(const std::vector<std::string>& texts) {
  std::unique_ptr<tk::StringNode> nodes;
  for (auto it = texts.rbegin(); it != texts.rend(); ++it)
    nodes = tk::NewNode(*it, std::move(nodes));
  return nodes;
}
}  // namespace

PaletteEditor::PaletteEditor()
    : ProgramDialog(130, 100, 510, 380, kAllFlags, kAllFlags,
                    platform::Utf8ToCp437("Farben ändern")) {}

void PaletteEditor::BuildContents(const std::vector<std::string>& names) {
  CommandNo = dialog_number::kPalette;
  ClearDrawNow();
  Insert(Caption(20, 35, "Element:"));
  Insert(std::make_unique<tk::ListBox>(20, 66, 200, 200, palette::kElements, false, false,
                                       tk::bars::kVertical, 0, NodesOf(names)));
  Insert(Bar(220, 320, 170, palette::kBar, MaxColour()));
  Insert(std::make_unique<tk::Panel>(253, 170, 317, 200, palette::kPanel, 1, 0));
  Insert(Push(220, 46, 350, 61, 'B', palette::kTake, "Ü{b}ernehmen"));
  // Closing takes over no colour: one shown in the panel but not taken with kTake is dropped.
  Insert(Push(220, 65, 350, 80, 'S', tk::command::kOk, "{S}chließen"));
  Insert(Push(220, 84, 350, 99, 'R', palette::kRgb, "{R}GB"));
  Insert(Push(220, 103, 350, 118, 'P', palette::kSave, "S{p}eichern"));
  Insert(Push(220, 122, 350, 137, 'L', palette::kLoad, "{L}aden"));
}

void PaletteEditor::CommandHook() {
  DrawingHook drawing;
  switch (tk::Event().Command) {
    case palette::kElements:
      ChooseElement();
      break;
    case palette::kBar:
      ShowBarColour();
      break;
    case palette::kTake:
      TakeColour();
      break;
    case palette::kRgb:
      RunColourDialog();
      break;
    case palette::kSave:
      // A palette.dat that cannot be written stays as it was.
      tk::SavePaletteFile();
      break;
    case palette::kLoad:
      LoadPalette();
      break;
    case tk::command::kOk:
      Close();
      break;
    default:
      break;
  }
}

// The index in the scheme table, or -1 when nothing is chosen or the text matches no entry. Of
// entries with the same name the first is found.
int PaletteEditor::ChosenEntry() const {
  const std::string& chosen = tk::Event().ChosenText;
  if (chosen.empty()) return -1;
  for (std::size_t n = 0; n < tk::ColorSchemeTable::kSize; ++n) {
    if (tk::ColorScheme().Name(static_cast<std::uint8_t>(n)) == chosen) return static_cast<int>(n);
  }
  return -1;
}

std::uint8_t PaletteEditor::PanelColour() const {
  tk::DataRecord record;
  const_cast<PaletteEditor&>(*this).GetDataOf(palette::kPanel, record);
  const auto* colour = std::get_if<std::uint8_t>(&record);
  return colour ? *colour : 0;
}

void PaletteEditor::SetPanelColour(std::uint8_t colour) {
  SetDataOf(palette::kPanel, colour);
}

// Sets bar and panel together, so the bar moves on from the element's present colour.
void PaletteEditor::ChooseElement() {
  const int entry = ChosenEntry();
  if (entry < 0) return;
  const std::uint8_t colour = tk::ColorScheme()[static_cast<std::uint8_t>(entry)];
  SetPanelColour(colour);
  SetDataOf(palette::kBar, static_cast<double>(colour));
}

void PaletteEditor::ShowBarColour() {
  tk::DataRecord record;
  GetDataOf(palette::kBar, record);
  const auto* value = std::get_if<double>(&record);
  SetPanelColour(static_cast<std::uint8_t>(std::lround(value ? *value : 0.0)));
  // Holds the bar to about ten steps a second at most.
  platform::WaitMs(palette::kBarPauseMs);
}

// Changes the table in memory; the palette file is written only by the save button.
void PaletteEditor::TakeColour() {
  const int entry = ChosenEntry();
  if (entry >= 0) tk::ColorScheme()[static_cast<std::uint8_t>(entry)] = PanelColour();
}

// The inner block ends the RGB dialog's life before the editor is drawn again.
void PaletteEditor::RunColourDialog() {
  {
    ColorDialog colours;
    RunModal(colours);
  }
  // Until an element is chosen again ChosenEntry gives -1, and taking a colour does nothing.
  tk::Event().ChosenText.clear();
  Draw();
}

void PaletteEditor::LoadPalette() {
  // Any status but kLoaded ends here without a message, and the mouse is left as it is.
  if (tk::LoadPaletteFile() != tk::PaletteFileStatus::kLoaded) return;
  platform::MouseReset();
  platform::MouseShow();
  platform::MouseSelectStatus();
}

// ColorDialog

namespace {
namespace colour {
constexpr std::uint16_t kBar = 4;
// Green is the 6 between red and blue; the three value lines follow the panel as 9, 10 and 11.
constexpr std::uint16_t kRed = 5;
constexpr std::uint16_t kBlue = 7;
constexpr std::uint16_t kPanel = 8;
constexpr std::uint16_t kValueOffset = 4;  // the value line of a component bar
constexpr std::uint16_t kDefaults = 10005;
constexpr int kMaxComponent = 63;
constexpr int kBarPauseMs = 100;
constexpr int kComponentPauseMs = 50;
}  // namespace colour

// Returns a reference, so it serves for reading and for writing. Whatever is neither red nor blue
// counts as green; callers pass only the three component commands.
std::uint16_t& Component(tk::RgbEntry& entry, std::uint16_t command) {
  if (command == colour::kRed) return entry.red;
  return command == colour::kBlue ? entry.blue : entry.green;
}

// Reads the RGB table, so a change has to be stored there before this call.
void ShowOnDevice(int c) {
  const tk::RgbEntry& rgb = tk::RgbTable()[static_cast<std::size_t>(c)];
  platform::Device().SetPaletteRGB(c, rgb.red, rgb.green, rgb.blue);
}
}  // namespace

ColorDialog::ColorDialog() : ProgramDialog(150, 120, 490, 360, 33, 33, "RGB-Palette") {
  BuildContents();
}

void ColorDialog::BuildContents() {
  CommandNo = dialog_number::kColour;
  ClearDrawNow();
  Insert(Caption(20, 15, "Farbe:"));
  Insert(Bar(20, 270, 30, colour::kBar, MaxColour()));
  Insert(std::make_unique<tk::Panel>(53, 30, 267, 60, colour::kPanel, 1, 0));
  constexpr const char* kNames[] = {"Rot", "Grün", "Blau"};
  // One row for each component, 40 pixels apart: k = 1 puts the bar at y 110 with command 6 and
  // the caption "Grün".
  for (std::uint16_t k = 0; k < 3; ++k) {
    const int y = 70 + 40 * k;
    const auto command = static_cast<std::uint16_t>(colour::kRed + k);
    Insert(Bar(20, 270, y, command, colour::kMaxComponent));
    Insert(Caption(55, y + 11, kNames[k]));
    auto value =
        Line(95, y + 8, 135, static_cast<std::uint16_t>(command + colour::kValueOffset), 4);
    value->ToggleEnabled();
    MakeShownOnly(*value);
    Insert(std::move(value));
    // Comes after both the bar and its value line are inserted, as it reaches them by command
    // number. The dialog starts with colour 0.
    ShowComponent(command, Component(tk::RgbTable()[0], command));
  }
  Insert(Push(20, 185, 300, 200, 'O', tk::command::kOk, "{O}K"));
  Insert(Push(20, 204, 300, 218, 'D', colour::kDefaults, "{D}efault Werte"));
}

void ColorDialog::CommandHook() {
  DrawingHook drawing;
  const std::uint16_t command = tk::Event().Command;
  if (command == colour::kBar) ShowColour();
  if (command >= colour::kRed && command <= colour::kBlue) ChangeComponent(command);
  if (command == tk::command::kOk) Close();
  if (command == colour::kDefaults) RestoreDefaults();
}

// Rounds to the nearest whole number, so a bar at 4.9999 counts as 5 rather than 4. Data of
// another kind counts as 0.
int ColorDialog::BarValue(std::uint16_t command) const {
  tk::DataRecord record;
  const_cast<ColorDialog&>(*this).GetDataOf(command, record);
  const auto* value = std::get_if<double>(&record);
  return static_cast<int>(std::lround(value ? *value : 0.0));
}

void ColorDialog::ShowComponent(std::uint16_t command, int value) {
  SetDataOf(command, static_cast<double>(value));
  SetDataOf(static_cast<std::uint16_t>(command + colour::kValueOffset), std::to_string(value));
}

void ColorDialog::ShowColour() {
  const int c = BarValue(colour::kBar);
  SetDataOf(colour::kPanel, static_cast<std::uint8_t>(c));
  for (std::uint16_t command = colour::kRed; command <= colour::kBlue; ++command)
    ShowComponent(command, Component(tk::RgbTable()[static_cast<std::size_t>(c)], command));
  platform::WaitMs(colour::kBarPauseMs);
}

// Takes effect at once in the shared table and on the device. The dialog has no cancel button, so
// closing it keeps the change.
void ColorDialog::ChangeComponent(std::uint16_t command) {
  const int c = BarValue(colour::kBar);
  const int v = BarValue(command);
  Component(tk::RgbTable()[static_cast<std::size_t>(c)], command) = static_cast<std::uint16_t>(v);
  SetDataOf(static_cast<std::uint16_t>(command + colour::kValueOffset), std::to_string(v));
  ShowOnDevice(c);
  platform::WaitMs(colour::kComponentPauseMs);
}

// Resets every colour the device has, not just the one shown. The dialog then closes, so its bars
// need no update.
void ColorDialog::RestoreDefaults() {
  for (int c = 0; c <= MaxColour(); ++c) {
    tk::RgbTable()[static_cast<std::size_t>(c)] = tk::StartupPalette()[static_cast<std::size_t>(c)];
    ShowOnDevice(c);
  }
  Close();
}

// SearchDialog

SearchDialog::SearchDialog()
    : ProgramDialog(150, 185, 490, 295, kAllFlags, kAllFlags, "Stichwort suchen") {
  BuildContents();
}

void SearchDialog::BuildContents() {
  CommandNo = dialog_number::kSearch;
  ClearDrawNow();
  Insert(Caption(20, 20, "Suche nach:"));
  Insert(Line(20, 31, 300, file::kName, kLongLine));
  Insert(Push(20, 65, 155, 80, 'O', tk::command::kOk, "{O}K"));
  Insert(Push(165, 65, 300, 80, 'A', tk::command::kCancel, "{A}bbrechen"));
}

void SearchDialog::CommandHook() {
  auto& event = tk::Event();
  if (event.Command == tk::command::kOk) {
    // Read before Close, while the line still belongs to an open dialog.
    event.ChosenText = TextOf(*this, file::kName);
    Close();
  } else if (event.Command == tk::command::kCancel) {
    // A cancelled search leaves the same empty text as an OK on an empty line.
    event.ChosenText.clear();
    Close();
  }
}

// PrinterDialog

namespace {
namespace printer {
constexpr std::uint16_t kType = 1;
// 5 and 6 are the 24 and 9 needle printers; CommandHook takes 3 off to number the types 1 to 3.
constexpr std::uint16_t kLaser = 4;
constexpr std::uint16_t kPort = 7;
constexpr std::uint16_t kLpt1 = 8;
constexpr std::uint16_t kLpt2 = 9;
constexpr std::uint16_t kStretchX = 10;
constexpr std::uint16_t kStretchY = 11;
constexpr std::uint16_t kResolution = 12;
}  // namespace printer

// The radios are chained from the last to the first, each new one taking those made so far. The
// keys count from Alt+1, so kAlt1 + 8 is Alt+9 and kAlt1 + 3 is Alt+4.
std::unique_ptr<tk::RadioGroup> TypeChoice() {
  auto radios = tk::NewRadio(150, 43, platform::key::kAlt1 + 8, 6, 1, "{9} Nadeln", nullptr);
  radios = tk::NewRadio(150, 28, platform::key::kAlt1 + 3, 5, 1, "2{4} Nadeln", std::move(radios));
  radios = tk::NewRadio(150, 13, platform::LetterScanCode('S'), printer::kLaser, 1,
                        "La{s}er/Tintenstrahl", std::move(radios));
  return std::make_unique<tk::RadioGroup>(printer::kType, std::move(radios));
}

std::unique_ptr<tk::RadioGroup> PortChoice() {
  auto radios =
      tk::NewRadio(150, 105, platform::key::kAlt1 + 1, printer::kLpt2, 1, " LPT{2}", nullptr);
  radios =
      tk::NewRadio(150, 90, platform::key::kAlt1, printer::kLpt1, 1, " LPT{1}", std::move(radios));
  return std::make_unique<tk::RadioGroup>(printer::kPort, std::move(radios));
}

std::uint16_t GroupChoice(tk::Group& group, std::uint16_t command, std::uint16_t otherwise) {
  tk::DataRecord record;
  group.GetDataOf(command, record);
  const auto* chosen = std::get_if<std::uint16_t>(&record);
  return chosen ? *chosen : otherwise;
}

// What a line holds as a number: a plain decimal; otherwise the value stays as it was. A
// factor the hardcopy cannot lay out (not above 0 or above 10) is an input error.
void ReadStretch(const std::string& text, formula::Real6& stretch) {
  // Needed because strtod would turn an empty text into 0, which would then be refused as an input
  // error.
  if (text.empty()) return;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // "0,9" stops at the comma and leaves the old factor, with no error.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return;
  if (StretchAllowed(value)) {
    stretch = value;
  } else {
    // The factor itself keeps its old value; only the shared error flag reports the refusal.
    formula::MathError = true;
  }
}

// The integer a line holds, wrapped to 16 bits as the old field took it; 0 for no number.
std::uint16_t ReadTyped(const std::string& text) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // An empty text passes this test too, with the value 0.
  if (end != text.c_str() + text.size()) return 0;
  // 65611 wraps to 75, and -1 becomes 65535.
  return static_cast<std::uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFu);
}
}  // namespace

// Rounds up to the next step and stops at 300: 0 gives 75, 76 gives 100, 151 and 1200 both give
// 300.
std::uint16_t ResolutionFor(std::uint16_t typed) {
  if (typed <= 75) return 75;
  if (typed <= 100) return 100;
  if (typed <= 150) return 150;
  return 300;
}

PrinterDialog::PrinterDialog()
    : ProgramDialog(150, 100, 490, 360, kAllFlags, kAllFlags, "Drucken") {
  BuildContents();
}

void PrinterDialog::BuildContents() {
  CommandNo = dialog_number::kPrinter;
  ClearDrawNow();
  Insert(Caption(15, 13, "Druckertyp :"));
  Insert(TypeChoice());
  Insert(Caption(15, 90, "Druckerport"));
  Insert(PortChoice());
  Insert(Caption(15, 134, "Dehnungx="));
  Insert(Caption(170, 134, "Dehnungy="));
  Insert(Caption(15, 174, "Auflösung in dpi:"));
  Insert(Line(100, 130, 140, printer::kStretchX, 5));
  Insert(Line(260, 130, 300, printer::kStretchY, 5));
  Insert(Line(150, 170, 200, printer::kResolution, 5));
  // These starting texts are fixed and not read from Printer(). OK on untouched lines therefore
  // sets both factors to 0.9 and the resolution to 75.
  SetDataOf(printer::kStretchX, std::string("0.9"));
  SetDataOf(printer::kStretchY, std::string("0.9"));
  SetDataOf(printer::kResolution, std::string("75"));
  Insert(Push(20, 200, 155, 215, 'O', tk::command::kOk, "{O}K"));
  Insert(Push(165, 200, 300, 215, 'A', tk::command::kCancel, "{A}bbrechen"));
}

std::string PrinterDialog::LineText(std::uint16_t command) {
  return WithoutBlanks(TextOf(*this, command));
}

void PrinterDialog::CommandHook() {
  auto& event = tk::Event();
  if (event.Command == tk::command::kOk) {
    // The lines are read before the dialog closes.
    TakeSettings();
    Close();
    // Leaves 1 for laser, 2 for 24 needles and 3 for 9 needles; cancelling leaves 0, so the caller
    // can tell them apart.
    event.CommandInfo =
        static_cast<std::uint16_t>(GroupChoice(*this, printer::kType, printer::kLaser) - 3);
    constexpr platform::PrinterLanguage kLanguages[] = {platform::PrinterLanguage::kPcl,
                                                        platform::PrinterLanguage::kEscP24,
                                                        platform::PrinterLanguage::kEscP9};
    // The type number less 1 is the index: 24 needles, radio 5, gives CommandInfo 2 and index 1,
    // kEscP24.
    platform::SetPrinterLanguage(kLanguages[std::clamp(event.CommandInfo - 1, 0, 2)]);
  } else if (event.Command == tk::command::kCancel) {
    Close();
    event.CommandInfo = 0;
  } else if (event.Command == printer::kPort) {
    // The port changes as soon as its radio is chosen, without waiting for OK.
    ChoosePort();
  }
}

void PrinterDialog::TakeSettings() {
  PrinterSettings& settings = Printer();
  ReadStretch(LineText(printer::kStretchX), settings.StretchX);
  ReadStretch(LineText(printer::kStretchY), settings.StretchY);
  settings.Resolution = ResolutionFor(ReadTyped(LineText(printer::kResolution)));
}

void PrinterDialog::ChoosePort() {
  PrinterPort() =
      GroupChoice(*this, printer::kPort, printer::kLpt1) == printer::kLpt1 ? "LPT1" : "LPT2";
}

std::unique_ptr<tk::Window> MakeSearchDialog() {
  return std::make_unique<SearchDialog>();
}

std::unique_ptr<tk::Window> MakePaletteEditor() {
  auto editor = std::make_unique<PaletteEditor>();
  // The scheme names have to be handed in, so this dialog is filled here and not in its
  // constructor.
  editor->BuildContents(SchemeNames());
  return editor;
}

std::unique_ptr<tk::Window> MakePrinterDialog() {
  return std::make_unique<PrinterDialog>();
}

// Message box

namespace {
// At 8 pixels a character a full line is 368 wide; from x 130 it ends at 498, inside the box that
// reaches to 520.
constexpr std::size_t kMessageColumns = 46;

// Lines of text in the default font. Invariant: at most three lines, none wider than the box
// (a longer one is cut at its front, so a file name keeps its end).
class MessageLines : public tk::View {
 public:
  MessageLines(int x, int y, std::vector<std::string> lines)
      : tk::View(x, y, x + 8 * static_cast<int>(kMessageColumns), y + 12 * 3, 0, 0),
        lines_(std::move(lines)) {}
  void Draw() override {
    tk::PointerHidden hidden;
    auto& device = platform::Device();
    device.SetFont(0, 0, 1);
    device.SetTextAlign(0, 2);
    device.SetDrawColor(0);
    for (std::size_t n = 0; n < lines_.size(); ++n)
      device.DrawText(X1, Y1 + 12 * static_cast<int>(n), lines_[n]);
  }
  // The text takes no clicks or keys, which leaves them to the box's buttons.
  bool IsHit() override { return false; }

 private:
  std::vector<std::string> lines_;
};

std::vector<std::string> SplitLines(std::string_view cp437) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // An empty text still gives one empty line, and whatever follows the third line is dropped.
  while (start <= cp437.size() && lines.size() < 3) {
    const std::size_t end = std::min(cp437.find('\n', start), cp437.size());
    std::string line(cp437.substr(start, end - start));
    // A line of 50 characters becomes three dots and its last 43, again 46 in all.
    if (line.size() > kMessageColumns)
      line = "..." + line.substr(line.size() - kMessageColumns + 3);
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}
}  // namespace

namespace {

// An OK button that Enter presses as well; in all else the box's own button.
class EnterOkButton : public tk::Button {
 public:
  explicit EnterOkButton(const tk::Button& ok)
      : tk::Button(ok.X1, ok.Y1, ok.X2, ok.Y2, ok.HotKey, ok.CommandNo, ok.Text) {
    Fixed = true;
  }
  bool IsHit() override {
    const auto& event = tk::Event();
    // Gives Enabled rather than true, so Enter cannot press a disabled button.
    if (event.KeyCode == platform::key::kEnter && !event.KeyExtended) return Enabled;
    return tk::Button::IsHit();
  }
};

}  // namespace

// Only builds the box; the caller draws it and waits with Press.
std::unique_ptr<tk::MessageBox> MakeTextBox(int textX, int textY, std::string_view utf8Text,
                                            std::uint8_t buttons) {
  constexpr std::uint8_t kBoxTextColour = 5;
  constexpr std::uint8_t kSansSerifFont = 3;
  auto label = std::make_unique<tk::Label>(textX, textY, kBoxTextColour, kSansSerifFont, 2, 0, 0,
                                           platform::Utf8ToCp437(utf8Text));
  auto box = std::make_unique<tk::MessageBox>(170, 200, 510, 280, std::move(label), buttons);
  TakeEnterForOk(*box);
  return box;
}

std::unique_ptr<tk::MessageBox> MakeInputErrorBox() {
  return MakeTextBox(175, 225, "ACHTUNG! Fehler bei der Eingabe!", tk::box_buttons::kOk);
}

// The new button is built from the old one before the assignment destroys that. A box without an
// OK button stays as it is.
void TakeEnterForOk(tk::MessageBox& box) {
  if (box.OkButton) box.OkButton = std::make_unique<EnterOkButton>(*box.OkButton);
}

void ShowMessage(std::string_view utf8Text) {
  auto body = std::make_unique<MessageLines>(130, 228, SplitLines(platform::Utf8ToCp437(utf8Text)));
  tk::MessageBox box(120, 200, 520, 300, std::move(body), tk::box_buttons::kOk);
  TakeEnterForOk(box);
  // Kept because a message can appear in the middle of a hook that still needs its drawing state.
  const bool drawNow = tk::Event().DrawNow;
  box.Draw();
  box.Press();
  tk::Event().DrawNow = drawNow;
  tk::Event().Command = 0;
  // With both commands cleared, the OK pressed here does not reach the caller as a command of its
  // own.
  tk::Event().PendingCommand = 0;
}

void ShowPrinterUnavailable() {
  ShowMessage("Drucker nicht bereit\n" + PrinterPort());
}

}  // namespace vdx::output
