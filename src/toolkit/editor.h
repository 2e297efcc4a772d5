#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard.h"
#include "list_box.h"
#include "scroll.h"
#include "validator.h"

namespace vdx::toolkit {

// Text in a grid of MaxRows rows of LineWidth cells, edited in a modal loop. A cell holds 0
// (never written: the end of the text), 255 (the fill after a line read from a file), 32
// or a character. Invariants: 1 <= LineWidth <= 255, MaxRows >= 1, the grid (with 4 spare
// cells) stays below 64 KB; 0 <= CursorPos <= TextLength < MaxRows * LineWidth after
// PlaceCursor; no operation writes outside the grid.
class Editor : public Scroller {
 public:
  static constexpr std::int32_t kToEnd = 65000;  // DrawRows: every row from fromPos on

  Editor(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo, int maxRows,
         int lineWidth, std::uint8_t barFlags, std::uint8_t arrowFlags);
  explicit Editor(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kEditor; }
  void ToAbsolute() override;
  void SetData(const DataRecord& record) override;
  void GetData(DataRecord& record) const override;
  void Draw() override;
  void Press() override;
  void Store(ObjectStream& stream) const override;
  virtual void ToggleEditable();
  virtual void SetValidator(double low, double high, std::string_view templateText,
                            const Validator::CharSet& characterSet);
  virtual void SetSideButton(std::unique_ptr<Button> button);
  // A text file, UTF-8 or code page 437; without the file the editor is empty.
  virtual void LoadFile(const std::string& name);
  // 0, or the error number when the file cannot be written.
  virtual int SaveFile(const std::string& name);
  virtual int PrintRows(int first, int last);
  // The start of the first row from fromPos's row on that holds text, or -1.
  virtual std::int32_t Find(std::string_view text, std::int32_t fromPos);
  virtual void SetText(std::string_view text);
  // The text up to its first 0 byte, up to the whole grid.
  virtual void SetTextZ(std::string_view text);
  virtual std::string GetText() const;
  virtual void DrawRows(std::int32_t fromPos, std::int32_t toPos);
  virtual void DrawCursor(int colour);
  virtual void PlaceCursor(std::int32_t& pos);
  virtual void DrawTextAt(int col, int row, std::string_view text);
  virtual void PutChar(std::uint8_t ch, std::int32_t pos, bool clearFirst);
  virtual void InsertCells(std::span<const std::uint8_t> source, std::int32_t pos);
  virtual void DeleteCells(std::int32_t from, std::int32_t to);
  virtual void CommandKey(std::uint8_t scan);
  virtual void Edit();
  virtual void DropDown() {}
  virtual bool ClickControls();
  bool CopyAll() override;

  std::int32_t GridSize() const { return static_cast<std::int32_t>(MaxRows) * LineWidth; }

  std::uint16_t MaxRows;
  std::uint16_t LineWidth;
  std::uint16_t TextLength = 0;
  std::uint16_t Reserved1 = 0, Reserved2 = 0;
  std::int32_t CursorCol = 0, CursorRow = 0, CursorPos = 0;
  std::int32_t BlockStart = -1;
  std::int32_t BlockEnd = 0;
  std::vector<std::uint8_t> Cells;
  std::uint8_t InsertMode = 1;
  std::uint8_t Editable = 1;
  std::unique_ptr<Validator> Check;
  std::unique_ptr<Button> SideButton;

 protected:
  // The side button.
  void ForEachPart(const std::function<void(View&)>& visit) override;
  void SetTextLength(std::int64_t length);
  // Cells before the first 0 cell.
  void CountText();
  template <class F>
  void ForSideButton(F f) {
    if (SideButton) f(*SideButton);
  }
  // While the editor is edited, its cursor follows the rows as the scroll arrows move it.
  void ShowOffset() override;
  // Cells from..to as UTF-8 rows ended by "\n", without their fill and trailing blanks.
  std::string DesktopText(std::int32_t from, std::int32_t to) const;

 private:
  bool editing_ = false;
  // How the loaded file was written, so that saving keeps it.
  bool fileUtf8_ = false;
  bool fileCrLf_ = false;

  void MakeGridControls(int hStep);
  void StoreText(std::string_view text, std::int32_t limit);
  void TypeCharacter(std::uint8_t ch);
  bool NewLine();
  void Backspace();
  bool ScrollClick();
  void MoveCells(std::int32_t from, std::int32_t to, std::int32_t count);
  void FillCells(std::int32_t from, std::int32_t count, std::uint8_t value);
  std::string RowText(std::int32_t row) const;
  std::int32_t RowStart(std::int32_t pos) const { return pos - pos % LineWidth; }
  bool BlockValid() const;
};

}  // namespace vdx::toolkit
