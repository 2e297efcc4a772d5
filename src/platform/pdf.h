#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// PDF pages drawn in memory: text in the base-14 fonts, 1-bit dot pictures, lines and
// filled shapes. Positions are points from the page's top left corner, y growing downward,
// as printers and screens count.
namespace vdx::platform {

struct PdfPoint {
  double x, y;
};

struct PdfColour {
  double r, g, b;  // 0..1
};

enum class PdfFont { kCourier, kHelvetica, kHelveticaBold };

// Dots in rows from the top, each row (width + 7) / 8 bytes, the leftmost dot in bit 7; a
// set bit is ink. Invariant: bits holds height whole rows.
struct DotPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  int BytesPerRow() const { return (width + 7) / 8; }
};

// One document of A4 portrait pages. Invariant: drawing goes to the newest page; a
// failure of the library is kept and makes Bytes give nothing.
class PdfDocument {
 public:
  static constexpr double kA4Width = 595.276;
  static constexpr double kA4Height = 841.89;

  PdfDocument();
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void NewPage();
  int PageCount() const { return pages_; }

  // cp437 text with its baseline at y; characters the font lacks show as their nearest
  // plain form.
  void Text(double x, double baseline, double size, PdfFont font, std::string_view cp437);
  double TextWidth(double size, PdfFont font, std::string_view cp437);
  // The picture's dots in black, stretched over the rectangle; its blank dots leave what is
  // beneath.
  void Dots(double x, double top, double width, double height, const DotPicture& picture);
  void Stroke(std::span<const PdfPoint> path, PdfColour colour, double lineWidth,
              bool dashed = false);
  void Fill(std::span<const PdfPoint> polygon, PdfColour colour);
  // Drawing until EndClip stays inside the rectangle.
  void BeginClip(double x1, double y1, double x2, double y2);
  void EndClip();

  // The document's file bytes; nullopt when anything failed or there is no page.
  std::optional<std::vector<std::uint8_t>> Bytes();

 private:
  struct State;
  std::unique_ptr<State> state_;
  int pages_ = 0;
};

}  // namespace vdx::platform
