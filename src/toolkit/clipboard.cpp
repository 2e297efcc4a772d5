/*
 * Keeps what was copied as either text bytes or data bytes and joins that store to the desktop's
 * clipboard. CopyLines builds two forms of the same lines and hands them to CopyText, which stores
 * one and publishes the other. CopyText also remembers the published string, and TextToInsert
 * compares the desktop's text with it to choose between the desktop and the stored block. Both
 * setters clear first, so filling one block empties the other.
 */
#include "clipboard.h"

#include "platform/codepage.h"
#include "platform/services.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

Clipboard::Clipboard(ObjectStream& stream) {
  Size = stream.GetU32();
  auto block = [&](std::vector<std::uint8_t>& into) {
    if (!stream.GetLink() || !stream.Ok()) return;
    // Tested before the resize, so a Size beyond what the stream still holds fails the stream
    // instead of allocating that much.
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
    // Both link flags are written even for an empty block, because the stream constructor asks for
    // two.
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

void Clipboard::CopyText(std::span<const std::uint8_t> block, const std::string& desktopUtf8) {
  SetText(block);
  shared_ = desktopUtf8;
  platform::PutDesktopText(desktopUtf8);
}

void Clipboard::CopyLines(const std::vector<std::string>& lines) {
  std::string block, desktop;
  for (const std::string& line : lines) {
    // The lines "a" and "b" give "a b" in the block and "a", a line feed and "b" for the desktop.
    if (!block.empty()) block += ' ';
    block += line;
    if (!desktop.empty()) desktop += '\n';
    desktop += platform::Cp437ToUtf8(line);
  }
  CopyText(std::span(reinterpret_cast<const std::uint8_t*>(block.data()), block.size()), desktop);
}

std::optional<std::string> Clipboard::TextToInsert() const {
  const std::optional<std::string> desktop = platform::DesktopText();
  if (!desktop || desktop->empty() || *desktop == shared_)
    return std::string(TextBlock.begin(), TextBlock.end());
  std::string text = *desktop;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::string flat;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A carriage return before a line feed is dropped, so the pair becomes one blank, not two; a
    // lone one still becomes a blank.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    flat += text[i] == '\n' || text[i] == '\r' || text[i] == '\t' ? ' ' : text[i];
  }
  return platform::Utf8ToCp437Exactly(flat);
}

Clipboard* ToolkitClipboard() {
  return dynamic_cast<Clipboard*>(Windowing().Clip);
}

}  // namespace vdx::toolkit
