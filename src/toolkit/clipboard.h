#pragma once

#include <cstdint>
#include <span>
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

  std::uint32_t Size = 0;
  std::vector<std::uint8_t> TextBlock;
  std::vector<std::uint8_t> DataBlock;
};

// The application's clipboard, or null.
Clipboard* ToolkitClipboard();

}  // namespace vdx::toolkit
