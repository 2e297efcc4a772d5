/*
 * Draws A4 pages with libharu and hands back the finished file as bytes. Callers count y from the
 * top, and State::Y turns it into PDF's upward y; text arrives as code page 437 and is mapped byte
 * by byte to WinAnsi. NewPage has to come before any drawing, since the drawing methods do nothing
 * without a page. Library errors are not reported call by call: the handler sets one flag in
 * State, which Bytes checks.
 */
#include "platform/pdf.h"

#include <hpdf.h>
#include <hpdf_image.h>
#include <hpdf_objects.h>

#include <string>

#include "platform/codepage.h"

namespace vdx::platform {

namespace {

// The WinAnsi byte of a character of code page 437: the base-14 fonts have Latin-1 and a
// few more; box lines, shades and Greek letters print as their nearest plain character.
char WinAnsi(std::uint8_t cp437) {
  const char32_t c = Cp437ToUnicode(cp437);
  // In these two ranges WinAnsi equals Latin-1, so the code point is the byte: U+00E9 becomes
  // 0xE9. The gap from 0x7F to 0x9F is left out because WinAnsi differs there.
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  if (c == 0x0192) return '\x83';
  if (c == 0x25A0 || c == 0x2219) return '\xB7';
  if (c == 0x2500 || c == 0x2550) return '-';
  if (c == 0x2502 || c == 0x2551 || c == 0x2320 || c == 0x2321) return '|';
  // Must follow the tests for straight lines: what is left of the range is corners and junctions,
  // so U+2554 gives '+' while U+2550 has already become '-'.
  if (c > 0x2500 && c < 0x2580) return '+';
  if (c >= 0x2580 && c <= 0x2593) return '#';
  switch (c) {
    case 0x03B1:
      return 'a';
    case 0x0393:
      return 'G';
    case 0x03C0:
      return 'p';
    case 0x03A3:
      return 'S';
    case 0x03C3:
      return 's';
    case 0x03C4:
      return 't';
    case 0x03A6:
      return 'F';
    case 0x03C6:
      return 'f';
    case 0x0398:
      return 'O';
    case 0x03A9:
      return 'O';
    case 0x03B4:
      return 'd';
    case 0x03B5:
      return 'e';
    case 0x2261:
      return '=';
    case 0x2248:
      return '~';
    case 0x2264:
      return '<';
    case 0x2265:
      return '>';
    case 0x207F:
      return 'n';
    case 0x2310:
      return '\xAC';
    default:
      return '?';
  }
}

// One byte in gives one byte out, and Text and TextWidth both use it, so the width measured is
// that of the text printed.
std::string WinAnsiText(std::string_view cp437) {
  std::string text;
  text.reserve(cp437.size());
  for (const char c : cp437) text.push_back(WinAnsi(static_cast<std::uint8_t>(c)));
  return text;
}

// The library calls this on an error with the pointer given to HPDF_New. Nothing clears the flag
// again, so one failure spoils the whole document.
void NoteError(HPDF_STATUS, HPDF_STATUS, void* failed) {
  *static_cast<bool*>(failed) = true;
}

const char* FontName(PdfFont font) {
  switch (font) {
    case PdfFont::kCourier:
      return "Courier";
    case PdfFont::kHelvetica:
      return "Helvetica";
    default:
      return "Helvetica-Bold";
  }
}

}  // namespace

struct PdfDocument::State {
  bool failed = false;
  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;

  // PDF measures from the bottom edge: y = 100 from the top becomes 741.89.
  HPDF_REAL Y(double y) const { return static_cast<HPDF_REAL>(kA4Height - y); }
  HPDF_Font Font(PdfFont font) { return HPDF_GetFont(doc, FontName(font), "WinAnsiEncoding"); }
  // Needs at least one point, which the callers' size checks ensure. The path is left open for the
  // caller to stroke or fill.
  void Path(std::span<const PdfPoint> points) {
    HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(points[0].x), Y(points[0].y));
    for (const PdfPoint& p : points.subspan(1))
      HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(p.x), Y(p.y));
  }
};

PdfDocument::PdfDocument() : state_(std::make_unique<State>()) {
  // The handler keeps this address; State lives on the heap, so it stays valid as long as the
  // document.
  state_->doc = HPDF_New(NoteError, &state_->failed);
  if (state_->doc == nullptr) {
    state_->failed = true;
    return;
  }
  HPDF_SetCompressionMode(state_->doc, HPDF_COMP_ALL);
}

PdfDocument::~PdfDocument() {
  // Frees the pages, fonts and images along with the document, which owns them.
  if (state_->doc != nullptr) HPDF_Free(state_->doc);
}

void PdfDocument::NewPage() {
  if (state_->doc == nullptr) return;
  state_->page = HPDF_AddPage(state_->doc);
  HPDF_Page_SetWidth(state_->page, static_cast<HPDF_REAL>(kA4Width));
  HPDF_Page_SetHeight(state_->page, static_cast<HPDF_REAL>(kA4Height));
  ++pages_;
}

void PdfDocument::Text(double x, double baseline, double size, PdfFont font,
                       std::string_view cp437) {
  if (state_->page == nullptr || cp437.empty()) return;
  HPDF_Page page = state_->page;
  HPDF_Page_BeginText(page);
  // Set each time, because Fill leaves its own colour behind on the page.
  HPDF_Page_SetRGBFill(page, 0, 0, 0);
  HPDF_Page_SetFontAndSize(page, state_->Font(font), static_cast<HPDF_REAL>(size));
  HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(x), state_->Y(baseline),
                    WinAnsiText(cp437).c_str());
  HPDF_Page_EndText(page);
}

double PdfDocument::TextWidth(double size, PdfFont font, std::string_view cp437) {
  if (state_->doc == nullptr) return 0;
  const HPDF_Font f = state_->Font(font);
  const std::string text = WinAnsiText(cp437);
  const HPDF_TextWidth width = HPDF_Font_TextWidth(
      f, reinterpret_cast<const HPDF_BYTE*>(text.data()), static_cast<HPDF_UINT>(text.size()));
  // The library gives widths in thousandths of the font size: ten Courier characters of 600 at
  // size 12 make 6000 * 12 / 1000 = 72 points.
  return width.width * size / 1000.0;
}

void PdfDocument::Dots(double x, double top, double width, double height,
                       const DotPicture& picture) {
  if (state_->page == nullptr || picture.width <= 0 || picture.height <= 0) return;
  // The library packs 1-bit rows without padding, so the picture is drawn a whole number
  // of bytes wide; as a stencil a 0 bit paints, so ink is inverted and the padding blank.
  const int padded = picture.BytesPerRow() * 8;
  std::vector<std::uint8_t> stencil(picture.bits.size());
  for (std::size_t i = 0; i < stencil.size(); ++i)
    stencil[i] = static_cast<std::uint8_t>(~picture.bits[i]);
  const int spare = padded - picture.width;
  if (spare > 0) {
    // A width of 13 takes 2 bytes, 16 dots, so spare is 3 and pad is binary 111. Setting these low
    // bits in each row's last byte keeps the filler dots from painting.
    const auto pad = static_cast<std::uint8_t>((1u << spare) - 1);
    for (std::size_t row = 0; row < static_cast<std::size_t>(picture.height); ++row)
      stencil[(row + 1) * picture.BytesPerRow() - 1] |= pad;
  }
  HPDF_Image image =
      HPDF_LoadRawImageFromMem(state_->doc, stencil.data(), static_cast<HPDF_UINT>(padded),
                               static_cast<HPDF_UINT>(picture.height), HPDF_CS_DEVICE_GRAY, 1);
  if (image == nullptr) return;
  HPDF_Image_SetMask(image, HPDF_TRUE);
  // PDF does not allow a colour space on a stencil mask, and the raw image loader has set one.
  HPDF_Dict_RemoveElement(image, "ColorSpace");
  HPDF_Page_SetRGBFill(state_->page, 0, 0, 0);
  // Widened in step with the padding so the real dots still fill width: 13 dots over 130 points
  // are drawn as 16 over 160, the last 30 blank.
  const double drawnWidth = width * padded / picture.width;
  // Images are placed by their lower left corner, hence top + height.
  HPDF_Page_DrawImage(state_->page, image, static_cast<HPDF_REAL>(x), state_->Y(top + height),
                      static_cast<HPDF_REAL>(drawnWidth), static_cast<HPDF_REAL>(height));
}

void PdfDocument::Stroke(std::span<const PdfPoint> path, PdfColour colour, double lineWidth,
                         bool dashed) {
  if (state_->page == nullptr || path.size() < 2) return;
  HPDF_Page page = state_->page;
  HPDF_Page_SetRGBStroke(page, static_cast<HPDF_REAL>(colour.r), static_cast<HPDF_REAL>(colour.g),
                         static_cast<HPDF_REAL>(colour.b));
  HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(lineWidth));
  HPDF_Page_SetLineJoin(page, HPDF_ROUND_JOIN);
  const HPDF_UINT16 dash[] = {1, 2};
  // The dash pattern stays set on the page, so a solid line has to clear it explicitly.
  HPDF_Page_SetDash(page, dashed ? dash : nullptr, dashed ? 2 : 0, 0);
  state_->Path(path);
  HPDF_Page_Stroke(page);
}

// Fewer than three points enclose no area and are ignored.
void PdfDocument::Fill(std::span<const PdfPoint> polygon, PdfColour colour) {
  if (state_->page == nullptr || polygon.size() < 3) return;
  HPDF_Page page = state_->page;
  HPDF_Page_SetRGBFill(page, static_cast<HPDF_REAL>(colour.r), static_cast<HPDF_REAL>(colour.g),
                       static_cast<HPDF_REAL>(colour.b));
  state_->Path(polygon);
  HPDF_Page_ClosePath(page);
  HPDF_Page_Fill(page);
}

void PdfDocument::BeginClip(double x1, double y1, double x2, double y2) {
  if (state_->page == nullptr) return;
  HPDF_Page page = state_->page;
  // A clip can only be narrowed, never widened, so the state saved here is the way back for
  // EndClip. Both act on the newest page, so a pair belongs on one page. Colours and line settings
  // changed in between are restored too.
  HPDF_Page_GSave(page);
  HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(x1), state_->Y(y2),
                      static_cast<HPDF_REAL>(x2 - x1), static_cast<HPDF_REAL>(y2 - y1));
  HPDF_Page_Clip(page);
  // Ends the path without painting it; only the clip remains.
  HPDF_Page_EndPath(page);
}

void PdfDocument::EndClip() {
  if (state_->page != nullptr) HPDF_Page_GRestore(state_->page);
}

std::optional<std::vector<std::uint8_t>> PdfDocument::Bytes() {
  if (state_->failed || pages_ == 0) return std::nullopt;
  // The flag is tested again, since saving can itself raise an error through the handler.
  if (HPDF_SaveToStream(state_->doc) != HPDF_OK || state_->failed) return std::nullopt;
  std::vector<std::uint8_t> bytes(HPDF_GetStreamSize(state_->doc));
  HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
  const HPDF_STATUS read = HPDF_ReadFromStream(state_->doc, bytes.data(), &size);
  // Reaching the end of the stream is a normal result here, as the buffer is as large as the
  // stream.
  if ((read != HPDF_OK && read != HPDF_STREAM_EOF) || state_->failed) return std::nullopt;
  // The read has put the number of bytes it delivered into size.
  bytes.resize(size);
  return bytes;
}

}  // namespace vdx::platform
