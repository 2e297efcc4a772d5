#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vdx::platform {

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;  // 0..63 each
  bool operator==(const Rgb6&) const = default;
};

// A 6-bit colour level as the 8-bit level a screen or a picture file shows, rounded.
constexpr std::uint8_t EightBitLevel(std::uint8_t six) {
  return static_cast<std::uint8_t>((six * 255 + 31) / 63);
}
// The colour as 0xRRGGBB.
constexpr std::uint32_t Rgb24(Rgb6 c) {
  return static_cast<std::uint32_t>(EightBitLevel(c.r)) << 16 |
         static_cast<std::uint32_t>(EightBitLevel(c.g)) << 8 | EightBitLevel(c.b);
}

struct ClipView {
  int x1 = 0, y1 = 0, x2 = 639, y2 = 479;
  bool clip = true;
  bool operator==(const ClipView&) const = default;
};

struct FillStyle {
  int pattern = 1;
  int colour = 15;
  bool operator==(const FillStyle&) const = default;
};

struct TextStyle {
  int font = 0;       // 0 bitmap 8 x 8, 1 triplex, 3 sans-serif
  int direction = 0;  // 0 horizontal, 1 vertical (rotated a quarter turn to the left)
  int size = 1;
  bool operator==(const TextStyle&) const = default;
};

struct TextAlign {
  int horizontal = 0;  // 0 left, 1 centre, 2 right
  int vertical = 2;    // 0 bottom, 1 centre, 2 top
  bool operator==(const TextAlign&) const = default;
};

struct Aspect {
  int x = 10000, y = 10000;
};

enum class PlaneFunction { Replace, Xor };

class BitmapFont;
class StrokeFont;

// The software framebuffer behind every drawing call: two pages of 640 x 480 colour
// indices, 16 palette registers selecting entries of a 256-entry DAC of 6-bit RGB.
// Invariants: every stored pixel is 0..15; drawing never touches memory outside the draw
// page; coordinates are relative to the viewport's corner and clipped to the viewport (when
// its clip flag is set) and always to the screen; XOR mode applies to lines and rectangle
// outlines only; Generation() changes whenever anything that page 0 shows may have changed.
class GraphicsDevice {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kPages = 2;
  static constexpr int kColors = 16;
  static constexpr int kDacEntries = 256;
  static constexpr int kPlaneBytesPerRow = kWidth / 8;
  // A line with a coordinate beyond this is clipped to the screen before it is walked, so
  // a line costs at most 2 * kLongLine + 1 pixel steps.
  static constexpr int kLongLine = 4096;
  static constexpr std::size_t kSaveHeaderBytes = 4;

  GraphicsDevice();
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  // Loads the fonts (looked up in driverPath first, then in the system's font folders)
  // and puts the device into its opening state. False with OpenError() when a font is
  // missing or unreadable; the device then stays closed.
  bool OpenDevice(std::string_view driverPath);
  const std::string& OpenError() const { return openError_; }
  void CloseDevice();
  bool IsOpen() const { return open_; }
  // The opening state: pages cleared, EGA palette, default drawing state. Fonts stay.
  void Reset();

  void SetDrawColor(int colour);
  int CurrentColor() const { return colour_; }
  int MaxColor() const { return kColors - 1; }
  void SetFill(int pattern, int colour);
  FillStyle CurrentFill() const { return fill_; }
  void SetXorMode(int mode);
  int XorMode() const { return xorMode_; }
  void SetClipView(int x1, int y1, int x2, int y2, bool clip);
  ClipView CurrentClipView() const { return view_; }
  void MoveCursor(int x, int y);
  int CursorX() const { return cursorX_; }
  int CursorY() const { return cursorY_; }

  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawRect(int x1, int y1, int x2, int y2);
  void FillRect(int x1, int y1, int x2, int y2);
  void DrawCircle(int x, int y, int r);
  // Angles in degrees, counter-clockwise from 3 o'clock; end < start wraps through 360.
  void DrawArc(int x, int y, int startAngle, int endAngle, int r);
  void FloodArea(int x, int y, int border);
  void SetPixel(int x, int y, int colour);
  int ReadPixel(int x, int y) const;

  // Texts are code page 437 bytes.
  void SetFont(int font, int direction, int size);
  TextStyle CurrentFont() const { return text_; }
  void SetTextAlign(int horizontal, int vertical);
  TextAlign CurrentTextAlign() const { return align_; }
  int TextPixelWidth(std::string_view text) const;
  int TextPixelHeight(std::string_view text) const;
  void DrawText(int x, int y, std::string_view text);
  // Draws at the current position; with left alignment it advances by the text's width.
  void DrawTextHere(std::string_view text);

  // Block layout: width - 1 and height - 1 as 16-bit little-endian words, then for each
  // row the bit planes 0..3, each (width + 7) / 8 bytes, leftmost pixel in bit 7.
  // Coordinates are relative to the viewport; saving ignores the clip flag (pixels outside
  // the screen read as 0), restoring clips like drawing.
  std::size_t SaveRectSize(int x1, int y1, int x2, int y2) const;
  // False (and nothing written) when the block is smaller than SaveRectSize.
  bool SaveRect(int x1, int y1, int x2, int y2, std::span<std::uint8_t> block) const;
  // mode 0 copy, 1 xor, 2 or, 3 and, 4 not. False when the block is malformed.
  bool RestoreRect(int x, int y, std::span<const std::uint8_t> block, int mode);

  // Sets the DAC entry that shows the colour, so every pixel of it changes at once.
  void SetPaletteRGB(int colour, int r, int g, int b);
  void SetDrawPage(int page);
  int DrawPage() const { return drawPage_; }
  Aspect AspectRatio() const { return Aspect{}; }

  // Video hardware as the palette, PCX and hardcopy code read it.
  int PaletteRegister(int colour) const;
  void SetPaletteRegister(int colour, int dacEntry);
  Rgb6 DacEntry(int entry) const;
  void SetDacEntry(int entry, Rgb6 rgb);
  void ReadDacBlock(int first, std::span<Rgb6> out) const;
  // The colour that page pixel value shows: DAC entry of its palette register.
  Rgb6 ShownColor(int colour) const { return dac_[paletteRegs_[colour & 15]]; }

  // Display planes of the draw page, 80 bytes a row, leftmost pixel in bit 7; offset =
  // y * 80 + x / 8. Writes change the pixels under bitMask to colour (Replace) or xor
  // them with colour (Xor); they give the same pixels as SetPixel would.
  std::uint8_t ReadPlaneByte(int plane, int offset) const;
  void WritePlaneByte(int offset, std::uint8_t bitMask, int colour, PlaneFunction function);

  // Raw page pixels, kWidth * kHeight colour indices, row by row.
  std::span<const std::uint8_t> PagePixels(int page) const;
  std::uint64_t Generation() const { return generation_; }

 private:
  struct Point {
    int x, y;
  };
  std::uint8_t* Page() { return pages_[drawPage_].data(); }
  const std::uint8_t* Page() const { return pages_[drawPage_].data(); }
  bool Clipped(int absX, int absY) const;
  void PutAbs(int absX, int absY, int colour, bool xorWrite);
  // Absolute coordinates, kept far off the screen when a sum would leave the int range.
  int AbsX(long long x) const;
  int AbsY(long long y) const;
  void Plot(int x, int y, int colour) { PutAbs(AbsX(x), AbsY(y), colour, false); }
  void PlotLinePixel(int x, int y) { PutAbs(AbsX(x), AbsY(y), colour_, xorMode_ == 1); }
  bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;
  void Line(int x1, int y1, int x2, int y2);
  void HSpanFill(int absY, int absX1, int absX2);
  int FillColorAt(int absX, int absY) const;
  void CirclePoints(int r, std::vector<Point>& out) const;
  void Touch() { ++generation_; }
  void DrawBitmapText(int x, int y, std::string_view text);
  void DrawStrokeText(int x, int y, std::string_view text);
  double StrokeScale() const;
  const StrokeFont* CurrentStrokeFont() const;

  std::vector<std::uint8_t> pages_[kPages];
  std::uint8_t paletteRegs_[kColors];
  Rgb6 dac_[kDacEntries];
  int colour_ = 15;
  FillStyle fill_;
  int xorMode_ = 0;
  ClipView view_;
  int cursorX_ = 0, cursorY_ = 0;
  TextStyle text_;
  TextAlign align_;
  int drawPage_ = 0;
  bool open_ = false;
  std::string openError_;
  std::uint64_t generation_ = 0;
  std::unique_ptr<BitmapFont> bitmapFont_;
  std::unique_ptr<StrokeFont> triplex_;
  std::unique_ptr<StrokeFont> sansSerif_;
};

// The one device of the program.
GraphicsDevice& Device();

}  // namespace vdx::platform
