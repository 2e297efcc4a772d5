#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/dialogs/program_dialog.h"

namespace vdx::app {

enum class FileMode { kSave = 0, kLoad = 1 };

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

}  // namespace vdx::app
