#include "clipboard.h"

#include "toolkit_state.h"

namespace vdx::toolkit {

Clipboard::Clipboard(ObjectStream& stream) {
  Size = stream.GetU32();
  auto block = [&](std::vector<std::uint8_t>& into) {
    if (!stream.GetLink() || !stream.Ok()) return;
    if (Size > stream.Remaining()) {
      stream.Fail();
      return;
    }
    into.resize(Size);
    for (auto& b : into) b = stream.GetU8();
  };
  block(TextBlock);
  block(DataBlock);
  if (!TextBlock.empty() && !DataBlock.empty()) stream.Fail();
}

void Clipboard::Store(ObjectStream& stream) const {
  stream.PutU32(Size);
  for (const auto* block : {&TextBlock, &DataBlock}) {
    stream.PutLink(!block->empty());
    for (std::uint8_t b : *block) stream.PutU8(b);
  }
}

void Clipboard::SetText(std::span<const std::uint8_t> source) {
  Clear();
  TextBlock.assign(source.begin(), source.end());
  Size = static_cast<std::uint32_t>(source.size());
}

void Clipboard::SetBlock(std::span<const std::uint8_t> source) {
  Clear();
  DataBlock.assign(source.begin(), source.end());
  Size = static_cast<std::uint32_t>(source.size());
}

void Clipboard::Clear() {
  TextBlock.clear();
  DataBlock.clear();
  Size = 0;
}

Clipboard* ToolkitClipboard() {
  return dynamic_cast<Clipboard*>(Windowing().Clip);
}

}  // namespace vdx::toolkit
