#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "list_box.h"

namespace vdx::toolkit {

// A list of a directory's sub-directories ("<name>", in the directory's order) and then its
// files matching Mask, sorted by name; choosing a directory walks into it. Invariants: Path
// is empty (the working directory) or ends with "/"; names are shown in code page 437.
class FileListBox : public ListBox {
 public:
  FileListBox(int x1, int y1, int x2, int y2, std::uint16_t commandNo, bool multiSelect,
              bool allowDuplicates, std::uint8_t barFlags, std::uint8_t arrowFlags,
              std::string_view path, std::string_view mask);

  void Store(ObjectStream& stream) const override;
  void ClickEntry() override;
  bool EnterOpens(const StringNode& node) override;
  virtual void Fill();

  std::string Mask;
  std::string Path;

 private:
  void InsertFile(std::string_view name);
  void Open(std::string_view directory);
};

// The graphics driver directory, read from "path.dat"; empty until then.
const std::string& DriverPath();
// The first line of "path.dat" becomes DriverPath; without the file it stays empty.
void ReadDriverDirectory();

}  // namespace vdx::toolkit
