#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stream.h"

namespace vdx::toolkit {

// The editors' one clipboard: a text block or a data block, never both. Invariant: Size is
// the size of the block in use (0 without one).
class Clipboard : public Streamable {
 public:
  Clipboard() = default;
  explicit Clipboard(ObjectStream& stream);

  std::uint16_t TypeId() const override { return type_id::kClipboard; }
  virtual void SetText(std::span<const std::uint8_t> source);
  virtual void SetBlock(std::span<const std::uint8_t> source);
  virtual std::span<const std::uint8_t> GetTextBlock() const { return TextBlock; }
  virtual std::span<const std::uint8_t> GetDataBlock() const { return DataBlock; }
  virtual void Clear();
  void Store(ObjectStream& stream) const override;
  // The text block as it stands; the desktop's clipboard gets desktopUtf8.
  void CopyText(std::span<const std::uint8_t> block, const std::string& desktopUtf8);
  // Lines (code page 437) as one text block with blanks between them, and on the desktop's
  // clipboard one a line.
  void CopyLines(const std::vector<std::string>& lines);
  // What inserting takes: the desktop's text when another program put it there since the
  // last copy (its line ends and tabs as blanks), else the text block. nullopt when the
  // desktop's text holds a character code page 437 lacks.
  std::optional<std::string> TextToInsert() const;

  std::uint32_t Size = 0;
  std::vector<std::uint8_t> TextBlock;
  std::vector<std::uint8_t> DataBlock;

 private:
  std::string shared_;  // what the last copy put on the desktop's clipboard
};

// The application's clipboard, or null.
Clipboard* ToolkitClipboard();

}  // namespace vdx::toolkit
