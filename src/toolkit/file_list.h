#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "list_box.h"

namespace vdx::toolkit {

// A list of a directory's sub-directories ("<name>", in the directory's order) and then its
// files matching Mask, sorted by name; choosing a directory walks into it. Invariants: Path
// is empty (the working directory) or ends with "/", and holds the whole folder as the
// system spells it; each node has its entry (in node order) with the name on the disk and
// whether it is a folder, so a file whose name looks like "<X>" stays a file; names are
// shown in code page 437, a character it lacks as "?", so two names may look alike.
class FileListBox : public ListBox {
 public:
  FileListBox(int x1, int y1, int x2, int y2, std::uint16_t commandNo, bool multiSelect,
              bool allowDuplicates, std::uint8_t barFlags, std::uint8_t arrowFlags,
              std::string_view path, std::string_view mask);

  void Store(ObjectStream& stream) const override;
  void ClickEntry() override;
  bool EnterOpens(const StringNode& node) override;
  // A file left at is the one chosen; a folder left at (not walked into) chooses nothing.
  void LeaveAt(const StringNode& node) override;
  virtual void Fill();

  // The name on the disk of the file chosen last; empty when none is (or a folder was).
  const std::string& ChosenFile() const { return chosen_file_; }

  std::string Mask;  // code page 437
  std::string Path;

 private:
  struct Entry {
    std::string onDisk;
    std::string shown;
    bool folder;
  };
  const Entry* EntryOf(const StringNode* node) const;
  void Open(std::string_view directory);

  std::vector<Entry> entries_;
  std::string chosen_file_;
};

// The graphics driver directory, read from "path.dat"; empty until then.
const std::string& DriverPath();
// The first line of "path.dat" becomes DriverPath; without the file it stays empty.
void ReadDriverDirectory();

}  // namespace vdx::toolkit
