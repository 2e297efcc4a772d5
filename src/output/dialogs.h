#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/message_box.h"
#include "toolkit/window.h"

// The program's own dialogs: choosing a file, the interface colours, the RGB values of one
// colour, a keyword for the help text and the printer settings. All run modally; none lets
// a command reach the application.
namespace vdx::output {

namespace dialog_number {
inline constexpr std::uint16_t kFile = 10102;
inline constexpr std::uint16_t kPalette = 10103;
inline constexpr std::uint16_t kSearch = 10104;
inline constexpr std::uint16_t kColour = 10105;
inline constexpr std::uint16_t kPrinter = 10106;
}  // namespace dialog_number

// A rectangle of a dialog's control, relative to the dialog.
struct ControlPlace {
  int x1, y1, x2, y2;
};

enum class FileMode { kSave = 0, kLoad = 1 };

// The base of the program's dialogs: a dialog closed by one of its own buttons releases
// that button while the dialog's own viewport is current, so it is drawn where it stands
// (the window's Close releases in screen coordinates, which would draw it elsewhere).
// Invariant: no view of a closed dialog is left pressed.
class ProgramDialog : public toolkit::Window {
 public:
  using toolkit::Window::Window;
  void Close() override;
};

// One flag per drive letter A..Z, found by ProbeDrives.
using DriveTable = std::array<bool, 26>;
DriveTable& Drives();
// Which drive letters can be made the working drive; the working directory is kept. Linux
// has none.
void ProbeDrives();

// Chooses a file name: a list of the directory's files matching pattern and its folders
// (choosing one walks into it), a name line and the path shown below. Invariants: after
// every command it handled, Command is 0; Result is empty unless "{O}k" took a name, so a
// dialog that ends any other way (cancelled, closed, the program ending) chose nothing.
class FileDialog : public ProgramDialog {
 public:
  explicit FileDialog(std::string_view title);
  // directory: as the system spells it, ending in "/".
  virtual void BuildContents(std::string_view directory, std::string_view pattern);
  void CommandHook() override;

  // The drive button of the k-th drive found, without the dialog's origin.
  static ControlPlace DriveButtonRect(int k);
  // The listed folder followed by the name taken, as the system spells them.
  const std::string& Result() const { return result_; }

 private:
  void ChooseEntry();
  void Confirm();
  void Cancel();
  void ApplyTypedPattern();
  void RefillList();
  std::string NameLine() const;
  void SetLine(std::uint16_t command, std::string_view text);

  // The file chosen from the list last: its name as shown and on the disk.
  struct Chosen {
    std::string shown;
    std::string onDisk;
  };
  Chosen chosen_;
  std::string result_;
};

// The directory followed by the name typed or chosen, or empty when the dialog ended
// without "{O}k" (the program ending included). A typed name with a wildcard, a folder
// separator or a character code page 437 lacks, and a blank or hidden one, is refused with
// the input error box and the dialog stays open. In load mode the name can only be chosen.
// The directory and the result are paths as the system spells them (UTF-8), whole however
// long.
std::string RunFileDialog(std::string_view title, std::string_view mask, std::string_view directory,
                          std::string_view defaultName, FileMode mode);

// "Farben ändern": the colour of each interface element, the RGB dialog and palette.dat.
// Invariant: the panel shows the colour number the bar or the chosen element gave last; the
// scheme changes only on "Übernehmen" with an element chosen.
class PaletteEditor : public ProgramDialog {
 public:
  PaletteEditor();
  // names: the colour scheme's element names in table order.
  virtual void BuildContents(const std::vector<std::string>& names);
  void CommandHook() override;

 private:
  void ChooseElement();
  void ShowBarColour();
  void TakeColour();
  void RunColourDialog();
  void LoadPalette();
  int ChosenEntry() const;
  std::uint8_t PanelColour() const;
  void SetPanelColour(std::uint8_t colour);
};

// "RGB-Palette": the red, green and blue of one screen colour, changed on the screen at once.
// Invariant: the component bars and value lines show RgbTable's entry of the bar's colour.
class ColorDialog : public ProgramDialog {
 public:
  ColorDialog();
  virtual void BuildContents();
  void CommandHook() override;

 private:
  void ShowColour();
  void ChangeComponent(std::uint16_t command);
  void RestoreDefaults();
  int BarValue(std::uint16_t command) const;
  void ShowComponent(std::uint16_t command, int value);
};

// "Stichwort suchen": leaves the keyword in ChosenText, empty when cancelled. Invariant: the
// keyword line keeps its text between runs.
class SearchDialog : public ProgramDialog {
 public:
  SearchDialog();
  virtual void BuildContents();
  void CommandHook() override;
};

// "Drucken": printer type, port, stretch factors and resolution. Leaves the type (1 laser or
// inkjet, 2 24 needles, 3 9 needles) in CommandInfo, 0 when cancelled. Invariant: the
// settings change only on "{O}K", the port as soon as its button is pressed.
class PrinterDialog : public ProgramDialog {
 public:
  PrinterDialog();
  virtual void BuildContents();
  void CommandHook() override;

 private:
  void TakeSettings();
  void ChoosePort();
  std::string LineText(std::uint16_t command);
};

// The laser resolution a typed number stands for: 75, 100, 150 or 300 dpi.
std::uint16_t ResolutionFor(std::uint16_t typed);

std::unique_ptr<toolkit::Window> MakeSearchDialog();
std::unique_ptr<toolkit::Window> MakePaletteEditor();
std::unique_ptr<toolkit::Window> MakePrinterDialog();

// The dialog drawn over the screen (kept under it) and run until it closes.
void RunModal(toolkit::Window& dialog);

// A message box of the text in the boxes' large font and the buttons; its OK button takes
// Enter.
std::unique_ptr<toolkit::MessageBox> MakeTextBox(int textX, int textY, std::string_view utf8Text,
                                                 std::uint8_t buttons);
// "ACHTUNG! Fehler bei der Eingabe!" with its OK button.
std::unique_ptr<toolkit::MessageBox> MakeInputErrorBox();

// The box's OK button also takes Enter, the key a user presses first.
void TakeEnterForOk(toolkit::MessageBox& box);
// A message box of one OK button with the text, run until it is pressed (or Enter).
void ShowMessage(std::string_view utf8Text);
// The box for a printer port that cannot be opened or lost what it was sent, naming it.
void ShowPrinterUnavailable();

}  // namespace vdx::output
