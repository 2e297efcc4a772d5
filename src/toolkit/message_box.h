#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"
#include "list_box.h"

namespace vdx::toolkit {

namespace box_buttons {
inline constexpr std::uint8_t kOk = 1;
inline constexpr std::uint8_t kCancel = 2;
}  // namespace box_buttons

// A modal box titled "MESSAGE" with a body and OK and/or Cancel, in screen coordinates.
// Invariants: the box, its buttons and its body are Fixed; a button exists exactly when its
// bit of Buttons is set; Behind holds the screen under the box while it is shown, or nothing
// when there was no memory for it.
class MessageBox : public View {
 public:
  MessageBox(int x1, int y1, int x2, int y2, std::unique_ptr<View> body, std::uint8_t buttons);
  explicit MessageBox(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kMessageBox; }
  void SetUnanchored(bool) override { Unanchored = true; }
  void Draw() override;
  void Erase() override;
  // Runs the box until one of its buttons is pressed: PendingCommand and Command are then
  // 10002 (OK) or 10003 (Cancel). A box without buttons returns at once and stays shown.
  void Press() override;
  void Store(ObjectStream& stream) const override;

  std::uint8_t Buttons;
  std::unique_ptr<View> Body;
  std::unique_ptr<Button> CancelButton;
  std::unique_ptr<Button> OkButton;
  std::vector<std::uint8_t> Behind;

 private:
  void MakeButtons();
  template <class F>
  void ForButtons(F f) {
    if (OkButton) f(*OkButton);
    if (CancelButton) f(*CancelButton);
  }
};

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
