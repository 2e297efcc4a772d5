/*
 * Edits text in a flat array of code page cells, MaxRows rows of LineWidth cells, where position p
 * is row p / LineWidth and column p % LineWidth. A 0 cell ends the text, and a cell of 255 pads
 * the rows of a loaded file. Press runs the loop in Edit, which hands keys to the editing methods;
 * these change Cells, TextLength and CursorPos and redraw what they touched. PlaceCursor must
 * follow a change of CursorPos, because it brings the position into the text and derives cursor
 * column, row and scroll offsets from it. Loading, saving, printing, searching and the clipboard
 * work on the same cells.
 */
#include "editor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>

#include "application.h"
#include "draw_helpers.h"
#include "formula/text.h"
#include "input.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/graphics_device.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "toolkit_state.h"
#include "window.h"

namespace vdx::toolkit {

namespace {

// A text file is read this far at most: its rows are cut to the grid anyway.
constexpr std::size_t kMaxLoadedBytes = std::size_t{1} << 20;

using platform::Device;
namespace key = platform::key;

// The grid and its 4 spare cells fit one 64 KB block, as the 16-bit TextLength counts them.
constexpr std::int32_t kMaxGrid = 65531;
// Pads a loaded row behind its line. Being other than 0, it keeps short and empty lines from
// ending the text, and SaveFile strips it again.
constexpr std::uint8_t kFill = 255;
constexpr std::uint8_t kSpace = 32;

// A cell without a character of its own.
bool IsBlank(std::uint8_t cell) {
  // The end of the text counts as blank too, so code that must tell it from a space compares with
  // 0 itself.
  return cell == 0 || cell == kSpace || cell == kFill;
}

// A failed call may leave errno at 0, which callers would read as success; EIO stands in then.
// Callers clear errno before the operation so that an older error is not reported.
int IoError() {
  return errno != 0 ? errno : EIO;
}

}  // namespace

// Editor

Editor::Editor(int x1, int y1, int x2, int y2, std::uint16_t hotKey, std::uint16_t commandNo,
               int maxRows, int lineWidth, std::uint8_t barFlags, std::uint8_t arrowFlags)
    : Scroller(x1, y1, x2, y2, hotKey, commandNo, barFlags, arrowFlags),
      MaxRows(0),
      LineWidth(static_cast<std::uint16_t>(std::clamp(lineWidth, 1, 255))) {
  // LineWidth is set by now and bounds the rows: at 80 cells a row, 65531 / 80 allows 819 rows, a
  // grid of 65520 cells.
  MaxRows = static_cast<std::uint16_t>(std::clamp(maxRows, 1, kMaxGrid / LineWidth));
  // The spare cells behind the grid are stored in the stream with the others, so both constructors
  // must allocate the same number.
  Cells.assign(static_cast<std::size_t>(GridSize()) + 4, 0);
  MakeGridControls(1);
}

// Reads the fields in exactly the order in which Store writes them; a change to one needs the same
// change in the other.
Editor::Editor(ObjectStream& stream) : Scroller(stream), MaxRows(0), LineWidth(1) {
  MaxRows = stream.GetU16();
  LineWidth = stream.GetU16();
  TextLength = stream.GetU16();
  CursorCol = static_cast<std::int32_t>(stream.GetU32());
  CursorRow = static_cast<std::int32_t>(stream.GetU32());
  Reserved1 = stream.GetU16();
  Reserved2 = stream.GetU16();
  CursorPos = static_cast<std::int32_t>(stream.GetU32());
  // The sizes are checked before anything is allocated from them, and the stream must still hold
  // all the cells they promise. On failure the grid shrinks to one cell, so that the object stays
  // consistent although the stream has failed.
  if (LineWidth < 1 || LineWidth > 255 || MaxRows < 1 || GridSize() > kMaxGrid ||
      static_cast<std::size_t>(GridSize()) + 4 > stream.Remaining()) {
    stream.Fail();
    MaxRows = LineWidth = 1;
  }
  Cells.assign(static_cast<std::size_t>(GridSize()) + 4, 0);
  if (!stream.Ok()) return;
  for (auto& cell : Cells) cell = stream.GetU8();
  Editable = stream.GetU8();
  // A link flag comes before each optional part; the part's own data follows only when the flag is
  // set.
  if (stream.GetLink() && stream.Ok()) Check = std::make_unique<Validator>(stream);
  if (stream.GetLink() && stream.Ok()) SideButton = std::make_unique<Button>(stream);
  // A stored cursor outside the text is not ours.
  if (TextLength > GridSize() || CursorPos < 0 || CursorPos > TextLength) stream.Fail();
}

// The spare cells are written as well, and each optional part is preceded by a flag, as the stream
// constructor expects.
void Editor::Store(ObjectStream& stream) const {
  Scroller::Store(stream);
  stream.PutU16(MaxRows);
  stream.PutU16(LineWidth);
  stream.PutU16(TextLength);
  stream.PutU32(static_cast<std::uint32_t>(CursorCol));
  stream.PutU32(static_cast<std::uint32_t>(CursorRow));
  stream.PutU16(Reserved1);
  stream.PutU16(Reserved2);
  stream.PutU32(static_cast<std::uint32_t>(CursorPos));
  for (std::uint8_t cell : Cells) stream.PutU8(cell);
  stream.PutU8(Editable);
  stream.PutLink(Check != nullptr);
  if (Check) Check->Store(stream);
  stream.PutLink(SideButton != nullptr);
  if (SideButton) SideButton->Store(stream);
}

// Cuts the shown area to the grid first, since the scroll ranges are computed from it.
void Editor::MakeGridControls(int hStep) {
  Cols = std::min<int>(Cols, LineWidth);
  Rows = std::min<int>(Rows, MaxRows);
  // With 80 cells a row and 40 shown, the horizontal range is 41. PlaceCursor limits the offsets
  // by the same expressions, so the two must be changed together.
  MakeControls(LineWidth - Cols + 1, hStep, MaxRows - Rows + 1, Rows - 1);
}

// The limits of the grid are applied again after the base class has done its part, as the ranges
// and drawing loops count on Cols and Rows not exceeding the grid.
void Editor::ToAbsolute() {
  Scroller::ToAbsolute();
  Cols = std::min<int>(Cols, LineWidth);
  Rows = std::min<int>(Rows, MaxRows);
}

// A record that holds something other than a string leaves the text as it is.
void Editor::SetData(const DataRecord& record) {
  const auto* text = std::get_if<std::string>(&record);
  if (!text) return;
  SetText(*text);
}

// Gives the first row only, which is also as much as SetData can fill.
void Editor::GetData(DataRecord& record) const {
  record = GetText();
}

void Editor::ForEachPart(const std::function<void(View&)>& visit) {
  Scroller::ForEachPart(visit);
  ForSideButton(visit);
}

void Editor::ToggleEditable() {
  Editable = Editable ? 0 : 1;
}

void Editor::SetValidator(double low, double high, std::string_view templateText,
                          const Validator::CharSet& characterSet) {
  // An existing validator is kept and gets all three settings anew.
  if (!Check) Check = std::make_unique<Validator>();
  Check->SetRange(low, high);
  Check->SetTemplate(templateText);
  Check->SetAllowed(characterSet);
}

// Takes ownership and destroys the previous button; null leaves the editor without one.
void Editor::SetSideButton(std::unique_ptr<Button> button) {
  SideButton = std::move(button);
}

// Cells

void Editor::SetTextLength(std::int64_t length) {
  // Takes 64 bits so that callers may pass sums and differences outside the 16-bit range: LoadFile
  // passes -1 for an empty file, which becomes 0.
  TextLength = static_cast<std::uint16_t>(std::clamp<std::int64_t>(length, 0, GridSize()));
}

// The text reaches to the first 0 cell, or over the whole grid when there is none.
void Editor::CountText() {
  const auto grid = Cells.begin() + GridSize();
  SetTextLength(std::find(Cells.begin(), grid, std::uint8_t{0}) - Cells.begin());
}

// Moves count cells from `from` to `to` within the grid; what would leave it is cut.
void Editor::MoveCells(std::int32_t from, std::int32_t to, std::int32_t count) {
  // A start outside the grid moves nothing. In a grid of 100 cells, moving 10 cells from 90 to 95
  // moves 5, and the overlap of source and target is why this is memmove.
  const std::int32_t grid = GridSize();
  if (from < 0 || to < 0 || from >= grid || to >= grid) return;
  count = std::min({count, grid - from, grid - to});
  if (count <= 0) return;
  std::memmove(Cells.data() + to, Cells.data() + from, static_cast<std::size_t>(count));
}

// Both ends are clamped, so a count that is zero or negative fills nothing.
void Editor::FillCells(std::int32_t from, std::int32_t count, std::uint8_t value) {
  const std::int32_t start = std::clamp(from, 0, GridSize());
  const std::int32_t end = std::clamp(from + count, start, GridSize());
  std::fill(Cells.begin() + start, Cells.begin() + end, value);
}

// The result has the full row width, with its 0 and 255 cells still in it; callers replace or
// strip them as they need. The row must lie in the grid.
std::string Editor::RowText(std::int32_t row) const {
  const auto start = Cells.begin() + row * LineWidth;
  return std::string(start, start + LineWidth);
}

// Makes room by pushing the cells from pos on towards the end of the grid; what is pushed past it
// is lost.
void Editor::InsertCells(std::span<const std::uint8_t> source, std::int32_t pos) {
  const std::int32_t grid = GridSize();
  if (pos < 0 || pos >= grid || source.empty()) return;
  const auto count = static_cast<std::int32_t>(
      std::min<std::size_t>(source.size(), static_cast<std::size_t>(grid - pos)));
  MoveCells(pos, pos + count, grid - pos - count);
  std::copy_n(source.begin(), count, Cells.begin() + pos);
  SetTextLength(std::int64_t{TextLength} + count);
}

// Both ends are included: from 3 to 5 removes three cells, moves cell 6 to 3 and clears the last
// three cells of the grid. Deleting up to the last cell leaves nothing to move, which MoveCells
// accepts.
void Editor::DeleteCells(std::int32_t from, std::int32_t to) {
  const std::int32_t grid = GridSize();
  from = std::clamp(from, 0, grid - 1);
  to = std::clamp(to, from, grid - 1);
  const std::int32_t count = to - from + 1;
  MoveCells(to + 1, from, grid - to - 1);
  FillCells(grid - count, count, 0);
  SetTextLength(std::int64_t{TextLength} - count);
}

// Drawing

void Editor::DrawCursor(int colour) {
  const int col = CursorCol - HOffset;
  const int row = CursorRow - VOffset;
  // Column Cols, one past the counted width, is still drawn; PutChar, DrawRows and the scrolling
  // in PlaceCursor allow for the same extra column.
  if (col < 0 || col > Cols || row < 0 || row >= Rows) return;
  const int x = InX1 + 8 * col;
  const int y = InY1 + 10 * row + 10;
  PointerHidden hidden;
  Device().SetDrawColor(colour);
  Device().DrawLine(x + 2, y, x + 10, y);
}

void Editor::DrawTextAt(int col, int row, std::string_view text) {
  Device().DrawText(InX1 + 8 * (col - HOffset) + 2, InY1 + 10 * (row - VOffset) + 2, text);
}

void Editor::PutChar(std::uint8_t ch, std::int32_t pos, bool clearFirst) {
  const int col = pos % LineWidth;
  const int row = pos / LineWidth;
  if (col < HOffset || col > HOffset + Cols || row < VOffset || row >= VOffset + Rows) return;
  PointerHidden hidden;
  auto& device = Device();
  device.SetFont(0, 0, 1);
  // Clears just the 8 x 8 pixels of this character, so that an overwritten one does not show
  // through.
  if (clearFirst) {
    const int x = InX1 + 8 * (col - HOffset) + 2;
    const int y = InY1 + 10 * (row - VOffset) + 2;
    FillArea(x, y, x + 7, y + 7, SchemeColor(scheme::kEditorBkg));
  }
  device.SetDrawColor(SchemeColor(scheme::kEditorText));
  DrawTextAt(col, row, std::string(1, static_cast<char>(ch)));
}

// Redraws the rows from fromPos to toPos as far as they are in view. With kToEnd the area is
// cleared down to the bottom; otherwise only the first row is cleared, so callers pass a toPos in
// the same row as fromPos.
void Editor::DrawRows(std::int32_t fromPos, std::int32_t toPos) {
  auto& device = Device();
  device.SetFont(0, 0, 1);
  Scroller::Draw();
  PointerHidden hidden;
  fromPos = std::clamp(fromPos, 0, GridSize() - 1);
  const std::int32_t fromRow = std::max(fromPos / LineWidth, VOffset);
  const int r = fromRow - VOffset;
  if (r >= Rows) return;
  const int background = SchemeColor(scheme::kEditorBkg);
  if (toPos == kToEnd) {
    FillArea(InX1 + 1, InY1 + 10 * r + 1, InX2 - 1, InY2 - 1, background);
  } else {
    // The column counts only if the row of fromPos is itself in view. At 80 cells a row and no
    // horizontal offset, position 165 clears row 2 from column 5; if that row is scrolled off the
    // top, the first shown row is cleared in full.
    const int c = fromRow == fromPos / LineWidth ? std::max(fromPos % LineWidth - HOffset, 0) : 0;
    FillArea(InX1 + 8 * c + 1, InY1 + 10 * r + 1, InX2 - 1, InY1 + 10 * r + 11, background);
  }
  device.SetDrawColor(SchemeColor(scheme::kEditorText));
  const std::int32_t lastRow =
      toPos == kToEnd ? MaxRows - 1 : std::clamp(toPos, 0, GridSize() - 1) / LineWidth;
  const auto shownCols = static_cast<std::size_t>(std::max(Cols + 1, 0));
  // Stops at the end of the text, the bottom of the view or the last row asked for, whichever
  // comes first.
  for (std::int32_t row = fromRow;
       row * LineWidth < TextLength && row < VOffset + Rows && row <= lastRow; ++row) {
    std::string text = RowText(row);
    std::replace(text.begin(), text.end(), '\0', ' ');
    // The start must not lie behind the row's end, or substr would throw.
    const auto start = static_cast<std::size_t>(std::min<std::int32_t>(HOffset, LineWidth));
    DrawTextAt(HOffset, row, std::string_view(text).substr(start, shownCols));
  }
}

void Editor::Draw() {
  PointerHidden hidden;
  // Rebuilding here replaces the horizontal step of 1 from the constructor with nearly a full view
  // width.
  if (!Unanchored) MakeGridControls(Cols - 1);
  ForSideButton([](Button& b) { b.Draw(); });
  CurrentBox3D(InX1, InY1, InX2, InY2, true, 1, SchemeColor(scheme::kEditorBkg));
  DrawRows(VOffset * LineWidth, kToEnd);
}

// Brings pos into the text, derives column and row from it and scrolls as little as needed to show
// it. Callers pass CursorPos itself, so the corrected value comes back to them.
void Editor::PlaceCursor(std::int32_t& pos) {
  // The old cursor must be erased first, while CursorCol, CursorRow and the offsets still tell
  // where it was drawn.
  DrawCursor(SchemeColor(scheme::kEditorBkg));
  // Keeps the position just behind the text on a cell of the grid, since Cells[pos] is read below.
  SetTextLength(std::min<std::int32_t>(TextLength, GridSize() - 1));
  pos = std::clamp<std::int32_t>(pos, 0, TextLength);
  const std::int32_t oldRow = CursorRow;
  CursorCol = pos % LineWidth;
  CursorRow = pos / LineWidth;
  // Arriving at the end of the row above skips its trailing blanks. With 10 cells a row and "abc"
  // padded with 255 in row 0, going left from position 10 gives 9 and then walks back to 3, right
  // behind the "c". A 0 cell there stops this, as it is the end of the text.
  if (CursorRow == oldRow - 1 && CursorCol == LineWidth - 1 && IsBlank(Cells[pos]) &&
      Cells[pos] != 0) {
    while (CursorCol > 0 && IsBlank(Cells[pos - 1])) {
      --pos;
      --CursorCol;
    }
  }
  CursorPos = pos;
  const std::int32_t oldV = VOffset;
  const std::int32_t oldH = HOffset;
  // With 10 rows shown from row 0, a cursor in row 12 gives max(0, 3) = 3, which makes it the last
  // row shown; a cursor above the view becomes the first.
  VOffset = std::min(std::max(VOffset, CursorRow - Rows + 1), CursorRow);
  HOffset = std::min(std::max(HOffset, CursorCol - Cols), CursorCol);
  VOffset = std::clamp<std::int32_t>(VOffset, 0, std::max(MaxRows - Rows + 1, 0));
  HOffset = std::clamp<std::int32_t>(HOffset, 0, std::max(LineWidth - Cols + 1, 0));
  if (VOffset != oldV || HOffset != oldH) {
    if (VControl) VControl->Value = VOffset;
    if (HControl) HControl->Value = HOffset;
    // With a mouse button held the redraw is left to the caller; ScrollClick and Press draw the
    // rows right after this call.
    if (Event().MouseButtons == 0) DrawRows(VOffset * LineWidth, kToEnd);
  }
  DrawCursor(SchemeColor(scheme::kEditorText));
}

// Texts and files

void Editor::StoreText(std::string_view text, std::int32_t limit) {
  // Clearing all cells first puts a 0 behind the new text, whatever its length.
  std::fill(Cells.begin(), Cells.end(), std::uint8_t{0});
  const auto count = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), limit));
  std::copy_n(text.begin(), count, Cells.begin());
  SetTextLength(count);
  CursorPos = std::min<std::int32_t>(count, GridSize() - 1);
  CursorCol = CursorPos % LineWidth;
  CursorRow = CursorPos / LineWidth;
  // The offsets stay as they are here, so a cursor too far right is pulled back instead: with 20
  // columns shown, a text of 30 characters in a longer row puts it in column 19.
  if (CursorCol > Cols) {
    CursorCol = std::max(Cols - 1, 0);
    CursorPos = CursorRow * LineWidth + CursorCol;
  }
  if (Event().DrawNow) DrawRows(VOffset * LineWidth, kToEnd);
}

// The limit of one row means that this fills the first row at most, even in a larger grid.
void Editor::SetText(std::string_view text) {
  StoreText(text.substr(0, kMaxText), LineWidth);
}

// Takes the text up to its first 0 byte and lets it run on from row to row over the whole grid;
// line ends get no special treatment.
void Editor::SetTextZ(std::string_view text) {
  StoreText(text.substr(0, text.find('\0')), GridSize());
}

// Drops the 0 cells of the first row but keeps its spaces, trailing ones included.
std::string Editor::GetText() const {
  std::string text = RowText(0);
  std::erase(text, '\0');
  return text;
}

// Gives each line of the file a row of its own, cutting longer lines instead of wrapping them. The
// encoding and line ends found are remembered for SaveFile. A file that cannot be read leaves an
// empty text.
void Editor::LoadFile(const std::string& name) {
  std::fill(Cells.begin(), Cells.end(), std::uint8_t{0});
  std::int64_t length = 0;
  fileUtf8_ = fileCrLf_ = false;
  // Never more than the grid can show; a pipe or a device is refused rather than waited on.
  if (const auto bytes = platform::ReadFileStart(name, kMaxLoadedBytes)) {
    std::string content(bytes->begin(), bytes->end());
    // Converted before the lines are cut, so that one byte is one character and one cell.
    if (platform::IsUtf8Text(content)) {
      content = platform::Utf8ToCp437(content);
      fileUtf8_ = true;
    }
    fileCrLf_ = content.find("\r\n") != std::string::npos;
    std::string_view rest(content);
    for (std::int32_t row = 0; row < MaxRows && !rest.empty(); ++row) {
      // A line end at the very end of the file makes no further row: "a" and a line feed give one
      // row, while an empty line in the middle gives a row of padding.
      const std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      // Only LF ends a line, a CR before it belongs to the line end; any other CR is text.
      if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
      line = line.substr(0, LineWidth);
      const auto start = Cells.begin() + row * LineWidth;
      // The whole row is padded first: a 0 left in it would end the text for CountText, and at its
      // start also for SaveFile.
      std::fill_n(start, LineWidth, kFill);
      // A 0 byte would end the text in the middle: it counts as a blank.
      std::transform(line.begin(), line.end(), start,
                     [](char c) { return c == '\0' ? kSpace : static_cast<std::uint8_t>(c); });
      length += LineWidth;
    }
  }
  CursorPos = 1;
  // Whole rows are counted, so two lines at 80 cells a row give a length of 159.
  SetTextLength(length - 1);
  if (Event().DrawNow) {
    PlaceCursor(CursorPos);
    DrawRows(0, kToEnd);
  }
}

// Writes one line a row without trailing blanks and ends the last line as well. Returns 0 or an
// error number.
int Editor::SaveFile(const std::string& name) {
  std::vector<std::string> rows;
  // A loaded text ends one cell before its last row's end: with one cell a row, that row.
  for (std::int32_t row = 0;
       row < MaxRows && row * LineWidth <= TextLength && Cells[row * LineWidth] != 0; ++row) {
    std::string text = RowText(row);
    while (!text.empty() && IsBlank(static_cast<std::uint8_t>(text.back()))) text.pop_back();
    rows.push_back(std::move(text));
  }
  // A row ending in CR reads back as that row only with CR LF after it.
  const bool crLf = fileCrLf_ || std::any_of(rows.begin(), rows.end(), [](const std::string& r) {
                      return r.ends_with('\r');
                    });
  std::string bytes;
  for (const std::string& text : rows) bytes += text + (crLf ? "\r\n" : "\n");
  // Code page bytes that would read back as UTF-8 are written as UTF-8, so that they load
  // as they were.
  if (fileUtf8_ || platform::IsUtf8Text(bytes)) bytes = platform::Cp437ToUtf8(bytes);
  errno = 0;
  const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return platform::ReplaceFile(name, std::span(begin, bytes.size())) ? 0 : IoError();
}

// Both row numbers are included, and rows outside the text are skipped. Returns 0 or an error
// number.
int Editor::PrintRows(int first, int last) {
  platform::PrinterJob job;
  errno = 0;
  if (!job.Open(Windowing().PrinterPort)) return IoError();
  bool ok = true;
  for (std::int32_t row = std::max(first, 0);
       row <= last && row < MaxRows && row * LineWidth < TextLength; ++row) {
    // The write stands before "&& ok" so that the following rows are still sent after a failure;
    // Close below is called in either case for the same reason.
    ok = job.Write(RowText(row) + "\r\n") && ok;
  }
  ok = job.Close() && ok;
  return ok ? 0 : IoError();
}

// Searches row by row, beginning with the whole row that holds fromPos, so a match across two rows
// is not found. The result is the start of the row, not of the match, or -1; to search on, pass
// the result plus LineWidth.
std::int32_t Editor::Find(std::string_view text, std::int32_t fromPos) {
  if (text.empty()) return -1;
  for (std::int32_t row = std::max(fromPos, 0) / LineWidth;
       row <= MaxRows - 2 && row * LineWidth < TextLength; ++row) {
    if (RowText(row).find(text) == std::string::npos) continue;
    const std::int32_t start = row * LineWidth;
    if (Event().DrawNow) {
      CursorPos = start;
      // Puts the found row at the top of the view where the scroll range allows it. The control is
      // set here because PlaceCursor updates it only for offsets it changes itself.
      VOffset = std::clamp<std::int32_t>(row, 0, std::max(MaxRows - Rows + 1, 0));
      if (VControl) VControl->Value = VOffset;
      PlaceCursor(CursorPos);
      DrawRows(VOffset * LineWidth, kToEnd);
    }
    return start;
  }
  return -1;
}

// Editing

bool Editor::BlockValid() const {
  // A start of -1 or an end of 0 means that the mark is not set; both marked cells belong to the
  // block.
  return BlockEnd != 0 && BlockStart >= 0 && BlockStart <= BlockEnd && BlockEnd < GridSize();
}

// The movement keys change CursorPos without checking it, so it may lie outside the grid on
// return; Edit calls PlaceCursor next, which corrects it.
void Editor::CommandKey(std::uint8_t scan) {
  const std::int32_t grid = GridSize();
  switch (scan) {
    case key::kHome:
      CursorPos -= CursorPos % LineWidth;
      break;
    case key::kEnd:
      CursorPos = RowStart(CursorPos) + LineWidth - 1;
      break;
    case key::kUp:
      CursorPos -= LineWidth;
      break;
    case key::kDown:
      // A single row has nowhere to go down to, so the key opens the drop-down instead.
      if (MaxRows == 1) {
        DropDown();
      } else {
        CursorPos += LineWidth;
      }
      break;
    case key::kLeft:
      --CursorPos;
      break;
    case key::kRight:
      ++CursorPos;
      break;
    case key::kPgUp:
      CursorPos -= LineWidth * Rows;
      break;
    case key::kPgDn:
      CursorPos += LineWidth * Rows;
      break;
    case key::kIns:
      InsertMode = InsertMode ? 0 : 1;
      break;
    case key::kDel:
      InsertMode = 0;
      break;
    case 48:  // Alt+B
      BlockStart = CursorPos;
      break;
    case 18:  // Alt+E
      // The end counts only after a start was marked. Marking backwards is allowed: the ends are
      // swapped so that BlockStart is the smaller.
      if (BlockStart >= 0) {
        BlockEnd = CursorPos;
        if (BlockEnd < BlockStart) std::swap(BlockStart, BlockEnd);
      }
      break;
    // Both keys copy the block, once as raw cells and once as desktop text; 46 also removes it and
    // unsets the marks, which point at other text by then.
    case 37:  // Alt+K
    case 46:  // Alt+C
      if (!BlockValid()) break;
      if (Clipboard* clip = ToolkitClipboard()) {
        clip->CopyText(
            std::span(Cells).subspan(static_cast<std::size_t>(BlockStart),
                                     static_cast<std::size_t>(BlockEnd - BlockStart + 1)),
            DesktopText(BlockStart, BlockEnd));
      }
      if (scan == 46) {
        DeleteCells(BlockStart, BlockEnd);
        CursorPos -= BlockEnd - BlockStart;
        BlockStart = -1;
        BlockEnd = 0;
        DrawRows(VOffset * LineWidth, kToEnd);
      }
      break;
    case 23: {  // Alt+I
      const Clipboard* clip = ToolkitClipboard();
      if (!clip) break;
      const std::optional<std::string> text = clip->TextToInsert();
      if (!text) {
        if (Application* app = Windowing().App) app->InputRefused();
        break;
      }
      const auto size = static_cast<std::int64_t>(text->size());
      // The text goes in whole or not at all: in a grid of 100 cells, 10 characters need a cursor
      // below 89. The cursor stays in front of the inserted text.
      if (size > 0 && CursorPos < grid - size - 1) {
        InsertCells(std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()),
                    CursorPos);
        DrawRows(RowStart(CursorPos), kToEnd);
      }
      break;
    }
    default:
      break;
  }
}

// Expects CursorPos to be on a grid cell, as PlaceCursor leaves it.
void Editor::TypeCharacter(std::uint8_t ch) {
  const std::int32_t grid = GridSize();
  if (InsertMode && CursorPos < TextLength) {
    // A blank in the row's last cell can be given up, so only this row shifts and the rows below
    // stay aligned. With 10 cells a row and the cursor at 3, cells 3 to 8 move to 4 to 9.
    // Otherwise everything up to the end of the grid moves on by one.
    const std::int32_t rowLast = RowStart(CursorPos) + LineWidth - 1;
    const bool rowHasRoom = IsBlank(Cells[static_cast<std::size_t>(rowLast)]);
    const std::int32_t end = rowHasRoom ? rowLast : grid - 1;
    MoveCells(CursorPos, CursorPos + 1, end - CursorPos);
    Cells[static_cast<std::size_t>(CursorPos)] = ch;
    CountText();
    DrawRows(CursorPos, rowHasRoom ? CursorPos : kToEnd);
  } else {
    // Taken before the write, which replaces the 0 that ended the text; overwriting inside the
    // text leaves the length alone.
    const bool atEnd = CursorPos >= TextLength;
    Cells[static_cast<std::size_t>(CursorPos)] = ch;
    if (atEnd) CountText();
    PutChar(ch, CursorPos, true);
  }
  ++CursorPos;
  PlaceCursor(CursorPos);
}

// Splits the row at the cursor. Returns false without a change when too little grid is left, which
// holds for any single-row editor; Edit then takes Enter as the key to leave.
bool Editor::NewLine() {
  const std::int32_t grid = GridSize();
  if (CursorPos >= grid - LineWidth - 2) return false;
  // With 10 cells a row and the cursor at 13, o is 7 and next is 20: the text from 13 on moves to
  // 20, and cells 13 to 19 become blank.
  const std::int32_t o = LineWidth - CursorPos % LineWidth;
  const std::int32_t next = CursorPos + o;  // the new row's start
  MoveCells(CursorPos, next, grid - next);
  FillCells(CursorPos, o, kSpace);
  // The moved part fills the new row's first o cells; the rows behind it go one row down.
  const std::int32_t behind = next + o;
  // In that example the old row 2 now begins at 27. Moving it on by the gap of 3 puts it at 30, a
  // row start again, and blanks 27 to 29. A 0 at 27 means that no text follows.
  if (behind < grid && Cells[static_cast<std::size_t>(behind)] != 0) {
    const std::int32_t gap = LineWidth - o;
    MoveCells(behind, behind + gap, grid - behind - gap);
    FillCells(behind, gap, kSpace);
  }
  CountText();
  DrawRows(RowStart(CursorPos), kToEnd);
  CursorPos = next;
  PlaceCursor(CursorPos);
  return true;
}

// Closes the gap inside the row when the row ends in a blank; otherwise, or at a row start, it
// pulls text back from the cursor's row and the one below.
void Editor::Backspace() {
  if (CursorPos <= 0) return;
  const std::int32_t grid = GridSize();
  const std::int32_t rowStart = RowStart(CursorPos);
  const std::int32_t rowLast = rowStart + LineWidth - 1;
  std::int32_t target = CursorPos - 1;
  if (IsBlank(Cells[static_cast<std::size_t>(rowLast)]) && CursorPos != rowStart) {
    // The freed last cell keeps what it was: a 0 there stays the end of the text.
    const std::uint8_t last = Cells[static_cast<std::size_t>(rowLast)];
    // With 10 cells a row and the cursor at 5, cells 5 to 9 move to 4 to 8, and the rows below
    // keep their places.
    MoveCells(CursorPos, target, rowLast - CursorPos + 1);
    Cells[static_cast<std::size_t>(rowLast)] = last;
    DrawRows(target, target);
  } else {
    if (CursorPos == rowStart && IsBlank(Cells[static_cast<std::size_t>(target)])) {
      // Joins the row to the text above, not to its padding: with "abc" in row 0 and the cursor at
      // 10, target becomes 3. If the row above is all blank, target is its start.
      const std::int32_t previousStart = rowStart - LineWidth;
      while (target > previousStart && IsBlank(Cells[static_cast<std::size_t>(target)])) --target;
      if (!IsBlank(Cells[static_cast<std::size_t>(target)])) ++target;
    }
    const std::int32_t distance = CursorPos - target;
    // No more than two rows from the cursor's row start are moved, and nothing behind the end of
    // the text.
    const std::int32_t end = std::min<std::int32_t>(rowStart + 2 * LineWidth, TextLength);
    MoveCells(CursorPos, target, end - CursorPos);
    FillCells(std::max(end - distance, target), std::min(distance, end - target), kSpace);
    // Text behind the moved part keeps its place, and so the text its length.
    if (end >= TextLength) SetTextLength(std::int64_t{TextLength} - distance);
    DrawRows(RowStart(target), kToEnd);
  }
  Cells[static_cast<std::size_t>(grid - 1)] = 0;
  CursorPos = target;
  PlaceCursor(CursorPos);
}

// Returns true whenever a scroll control took the click, even if nothing scrolled. After
// scrolling, the cursor goes to the top left cell of the view, because PlaceCursor would otherwise
// scroll back to its old place.
bool Editor::ScrollClick() {
  const std::int32_t oldV = VOffset;
  const std::int32_t oldH = HOffset;
  if (!ClickControl()) return false;
  if (VOffset != oldV || HOffset != oldH) {
    CursorPos = VOffset * LineWidth + HOffset;
    PlaceCursor(CursorPos);
    DrawRows(VOffset * LineWidth, kToEnd);
  }
  return true;
}

// Turns the cells from one position to the other, both included, into UTF-8 lines. Trailing spaces
// and the 0 and 255 cells are left out, so padded rows "ab" and "cd" give two lines of two
// characters.
std::string Editor::DesktopText(std::int32_t from, std::int32_t to) const {
  std::string text, row;
  const auto endRow = [&] {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    text += platform::Cp437ToUtf8(row);
    row.clear();
  };
  for (std::int32_t pos = from; pos <= to && pos < GridSize(); ++pos) {
    // The test against from avoids an empty first line when the range begins at a row start.
    if (pos > from && pos % LineWidth == 0) {
      endRow();
      text += '\n';
    }
    const std::uint8_t cell = Cells[static_cast<std::size_t>(pos)];
    if (cell != 0 && cell != 255) row += static_cast<char>(cell);
  }
  endRow();
  return text;
}

bool Editor::CopyAll() {
  Clipboard* clip = ToolkitClipboard();
  // An empty text leaves the clipboard's content untouched.
  if (!clip || TextLength == 0) return false;
  clip->CopyText(std::span(Cells).first(TextLength), DesktopText(0, TextLength - 1));
  return true;
}

void Editor::ShowOffset() {
  // Outside Edit no cursor is shown, so only the rows are drawn and CursorPos keeps its value.
  if (editing_) {
    CursorPos = VOffset * LineWidth + HOffset;
    PlaceCursor(CursorPos);
  }
  DrawRows(VOffset * LineWidth, kToEnd);
}

// Holds control until Esc, Tab or Shift+Tab, an Enter that NewLine refuses, a click outside the
// scroll controls, or the end of input. Cursor keys, typing and scrolling stay in the loop.
void Editor::Edit() {
  auto& event = Event();
  editing_ = true;
  FollowLivePointer();
  platform::WaitMs(200);
  PlaceCursor(CursorPos);
  platform::MouseSelectStatus();
  const platform::ClipView vp = Device().CurrentClipView();
  bool handBack = false;
  int clickX = 0, clickY = 0;
  while (true) {
    PollForInput();
    // A press this poll saw comes first: a key typed right after it belongs to where it
    // went.
    const bool pressed = (event.MouseButtons & 1) != 0;
    // Keys typed before the input ended are still read.
    if (!pressed && !KeyIsWaiting() && platform::QuitRequested()) break;
    if (!pressed && KeyIsWaiting()) {
      ReadKey();
      const std::uint8_t code = static_cast<std::uint8_t>(event.KeyCode);
      if (event.KeyExtended) {
        // Shift+Tab leaves as Tab does; the window moves the focus back.
        if (code == key::kShiftTab) break;
        CommandKey(code);
        PlaceCursor(CursorPos);
      } else if (code == key::kEsc || code == key::kTab) {
        break;
      } else if (code == key::kEnter) {
        if (!NewLine()) break;
      } else if (code == key::kBackspace) {
        Backspace();
      } else if (code == key::kCtrlC) {
        CopyAll();
      } else if (code >= 32 && (!Check || Check->IsValid(Cells, CursorPos, code))) {
        TypeCharacter(code);
      }
      continue;
    }
    if (!pressed) continue;
    // The untouched coordinates are kept for handing the click back; the event's own are made
    // relative to the viewport for the hit test of the scroll controls.
    clickX = event.MouseX;
    clickY = event.MouseY;
    event.MouseX -= vp.x1;
    event.MouseY -= vp.y1;
    // A key code of 0 marks the event as a mouse event, the same sign that Press tests.
    event.KeyCode = 0;
    if (!ScrollClick()) {
      handBack = true;
      break;
    }
  }
  DrawCursor(SchemeColor(scheme::kEditorBkg));
  editing_ = false;
  if (handBack) {
    // The window gets the click in its next step.
    HandBackClick(clickX, clickY, 1);
    event.MouseButtons = 1;
    event.KeyCode = 0;
  } else if (event.KeyCode == key::kTab && !event.KeyExtended) {
    // Tab is passed on as the extended Down key. Shift+Tab is itself extended and so stays as it
    // was read.
    event.KeyCode = key::kDown;
    event.KeyExtended = true;
  }
}

// Tells whether a scroll control or the side button took the click.
bool Editor::ClickControls() {
  if (ClickControl()) {
    platform::WaitMs(50);
    return true;
  }
  if (SideButton && SideButton->IsHit()) {
    DropDown();
    return true;
  }
  return false;
}

// A click on a control works the control without starting to edit, and an editor that is not
// editable responds through its controls alone. Any other press edits, and the base class's Press
// runs after that has ended.
void Editor::Press() {
  auto& event = Event();
  const bool mouse = event.KeyCode == 0;
  const bool onControl = (VControl && VControl->IsHit()) || (HControl && HControl->IsHit()) ||
                         (SideButton && SideButton->IsHit());
  if ((onControl && mouse) || !Editable) {
    if (ClickControls()) {
      // The cursor follows the view to its top left cell, as in ScrollClick.
      CursorPos = VOffset * LineWidth + HOffset;
      PlaceCursor(CursorPos);
      DrawRows(VOffset * LineWidth, kToEnd);
    }
  } else {
    Edit();
  }
  View::Press();
}

}  // namespace vdx::toolkit
