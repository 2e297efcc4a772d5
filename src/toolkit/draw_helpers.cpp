/*
 * Draws text with hot letters and the raised, sunken and round 3-D shapes, through the device or
 * through the fast routines. Box drawing builds on the bevel, whose lines pass through HLine and
 * VLine, where each line picks its variant. ChooseDrawVariants stores a variant in the toolkit
 * state, and CurrentBox3D and CurrentBevel hand it on, so their callers need not know it.
 */
#include "draw_helpers.h"

#include <string>

#include "hot_text.h"
#include "toolkit_state.h"

namespace vdx::toolkit {

namespace {

using platform::Device;

constexpr int kLight = 15;
constexpr int kShadow = 8;
constexpr int kSolidFill = 1;

void HLine(DrawVariant variant, int x1, int y, int x2) {
  if (variant == DrawVariant::kFast) {
    FastHLine(x1, y, x2);
  } else {
    Device().DrawLine(x1, y, x2, y);
  }
}

void VLine(DrawVariant variant, int x, int y1, int y2) {
  if (variant == DrawVariant::kFast) {
    FastVLine(x, y1, y2);
  } else {
    Device().DrawLine(x, y1, x, y2);
  }
}

}  // namespace

void DrawHotText(int x, int y, std::string_view text) {
  auto& device = Device();
  const int normal = device.CurrentColor();
  const int hot = ColorScheme()[scheme::kHotColor];
  device.SetFont(0, 0, 1);
  device.MoveCursor(x, y);
  const HotTextLayout layout = ParseHotText(text);
  for (const HotGlyph& glyph : layout.glyphs) {
    device.SetDrawColor(glyph.hot ? hot : normal);
    // Characters go out one by one because the colour can change between any two. Only the start
    // position is set; each character follows where the last one left the cursor.
    device.DrawTextHere(std::string(1, glyph.character));
  }
  device.SetDrawColor(layout.ends_hot ? hot : normal);
}

void DrawBevel(int x1, int y1, int x2, int y2, bool sunken, int width, DrawVariant variant) {
  auto& device = Device();
  device.SetDrawColor(sunken ? kShadow : kLight);
  for (int i = 0; i < width; ++i) {
    HLine(variant, x1 + i, y1 + i, x2);
    VLine(variant, x1 + i, y1 + i, y2);
  }
  device.SetDrawColor(sunken ? kLight : kShadow);
  // These edges come second because the first loop's lines run all the way to x2 and y2. With
  // width 2 and corners (0, 0) and (9, 9), the inner top line reaches x = 9 until the column at x
  // = 9, drawn from y = 1, takes that pixel back.
  for (int i = 1; i <= width; ++i) {
    HLine(variant, x1 + i, y2 - i + 1, x2 - i + 1);
    VLine(variant, x2 - i + 1, y1 + i, y2);
  }
}

void DrawBox3D(int x1, int y1, int x2, int y2, bool sunken, int width, int fill,
               DrawVariant variant) {
  auto& device = Device();
  // Read before DrawBevel, which leaves its own edge colour set.
  const int color = device.CurrentColor();
  DrawBevel(x1, y1, x2, y2, sunken, width, variant);
  device.SetDrawColor(fill);
  device.SetFill(kSolidFill, fill);
  if (variant == DrawVariant::kFast) {
    FastFillRect(x1 + width, y1 + width, x2 - width, y2 - width);
  } else {
    device.FillRect(x1 + width, y1 + width, x2 - width, y2 - width);
  }
  device.SetDrawColor(color);
}

void DrawRound3D(int x, int y, int r, int fill) {
  auto& device = Device();
  device.SetDrawColor(kLight);
  device.DrawArc(x, y, 45, 225, r);
  device.SetDrawColor(kShadow);
  device.DrawArc(x, y, 225, 45, r);
  device.SetDrawColor(fill);
  // Radius r - 1 leaves the two arcs standing as the edge around the filling.
  device.DrawCircle(x, y, r - 1);
  device.SetFill(kSolidFill, fill);
  device.FloodArea(x, y, fill);
}

DrawVariant ChooseVariantFor(int max_color, int max_x, int max_y) {
  return max_color == 16 && max_x == 638 && max_y == 478 ? DrawVariant::kFast
                                                         : DrawVariant::kGeneric;
}

void ChooseDrawVariants() {
  const auto& device = Device();
  SetDrawVariant(ChooseVariantFor(device.MaxColor(), platform::GraphicsDevice::kWidth - 1,
                                  platform::GraphicsDevice::kHeight - 1));
  // FastVariant reads the variant stored just above, so the order matters.
  if (FastVariant()) ResetDrawRegisters();
}

void SetDrawVariant(DrawVariant variant) {
  State().draw.variant = variant;
}

DrawVariant CurrentDrawVariant() {
  return State().draw.variant;
}

void CurrentBox3D(int x1, int y1, int x2, int y2, bool sunken, int width, int fill) {
  DrawBox3D(x1, y1, x2, y2, sunken, width, fill, CurrentDrawVariant());
}

void CurrentBevel(int x1, int y1, int x2, int y2, bool sunken, int width) {
  DrawBevel(x1, y1, x2, y2, sunken, width, CurrentDrawVariant());
}

}  // namespace vdx::toolkit
