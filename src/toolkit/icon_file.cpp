#include "icon_file.h"

#include <algorithm>

#include "platform/files.h"

namespace vdx::toolkit {

namespace {

constexpr std::uint8_t kEndOfText = 26;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

// Byte source with the text reader's end-of-text rule.
class TextBytes {
 public:
  explicit TextBytes(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint8_t Peek() const {
    if (ended_ || position_ >= data_.size()) return kEndOfText;
    return data_[position_];
  }

  std::uint8_t Next() {
    const std::uint8_t byte = Peek();
    if (byte == kEndOfText) {
      ended_ = true;
    } else {
      ++position_;
    }
    return byte;
  }

  // The bytes the data holds from here on, whatever the end-of-text rule makes of them.
  std::size_t Left() const { return data_.size() - position_; }

  // The characters up to the line end (carriage return, line feed or both), which is
  // consumed; the end of text ends a line too.
  std::string_view ReadLine() {
    const std::size_t start = position_;
    while (Peek() != kEndOfText && Peek() != kCarriageReturn && Peek() != kLineFeed) Next();
    const std::string_view line(reinterpret_cast<const char*>(data_.data()) + start,
                                position_ - start);
    if (Peek() == kCarriageReturn) Next();
    if (Peek() == kLineFeed) Next();
    return line;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

// Walks the pixels in file order, both halves of a byte wrapping the column after W (so for
// an even W a byte spans two rows). Returns false once row H is complete.
class PixelCursor {
 public:
  explicit PixelCursor(IconImage& image) : image_(image) {}

  bool Put(std::uint8_t color) {
    image_.pixels[static_cast<std::size_t>(row_ * image_.Width() + column_)] = color;
    if (++column_ > image_.size.w) {
      column_ = 0;
      ++row_;
    }
    return row_ <= image_.size.h;
  }

 private:
  IconImage& image_;
  int column_ = 0;
  int row_ = 0;
};

}  // namespace

std::optional<IconImage> DecodeIcon(std::span<const std::uint8_t> file) {
  TextBytes text(file);
  if (text.ReadLine() != kIconSignature) return std::nullopt;
  const std::size_t left = text.Left();
  IconImage image;
  image.size.w = text.Next();
  image.size.h = text.Next();
  // Two pixels a byte: a size the file has no bytes for is not an icon's.
  const auto pixels = static_cast<std::size_t>(image.Width() * image.Height());
  if (left < 2 + (pixels + 1) / 2) return std::nullopt;
  image.pixels.assign(static_cast<std::size_t>(image.Width() * image.Height()), 0);
  PixelCursor cursor(image);
  for (;;) {
    const std::uint8_t byte = text.Next();
    if (!cursor.Put(byte & 0x0F)) break;
    if (!cursor.Put(static_cast<std::uint8_t>(byte >> 4))) break;
  }
  return image;
}

std::optional<IconImage> ReadIconFile(const std::filesystem::path& path) {
  const auto data = platform::ReadFileStart(path.string(), kMaxIconFileBytes);
  if (!data) return std::nullopt;
  return DecodeIcon(*data);
}

std::optional<std::vector<std::uint8_t>> EncodeIcon(const IconImage& image) {
  if (image.Width() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> file(kIconSignature.begin(), kIconSignature.end());
  file.push_back(kCarriageReturn);
  file.push_back(kLineFeed);
  file.push_back(static_cast<std::uint8_t>(image.size.w));
  file.push_back(static_cast<std::uint8_t>(image.size.h));
  for (int row = 0; row < image.Height(); ++row) {
    for (int column = 0; column < image.Width(); column += 2) {
      file.push_back(static_cast<std::uint8_t>((image.At(column, row) & 0x0F) |
                                               (image.At(column + 1, row) << 4)));
    }
  }
  const auto data = std::span(file).subspan(kIconSignature.size() + 2);
  if (std::find(data.begin(), data.end(), kEndOfText) != data.end()) return std::nullopt;
  return file;
}

}  // namespace vdx::toolkit
