#pragma once

#include <string_view>

#include "fast_draw.h"

namespace vdx::toolkit {

// Generic draws with the device's clipped operations; fast writes the display planes and
// clips to the screen only. Both give the same pixels inside the viewport.
enum class DrawVariant { kGeneric, kFast };

// The drawing state of the helpers; the generic variant until ChooseDrawVariants runs.
struct DrawState {
  DrawVariant variant = DrawVariant::kGeneric;
  DrawRegisters registers;
};

// Font 0 size 1 from (x, y) in the current colour, "{"-marked letters in the hot colour.
// The colour is left as the text leaves it (hot after a "{" without "}").
void DrawHotText(int x, int y, std::string_view text);

// The 3-D edge in the fixed colours 15 (light) and 8 (shadow), width pixels wide.
void DrawBevel(int x1, int y1, int x2, int y2, bool sunken, int width,
               DrawVariant variant = DrawVariant::kGeneric);
// Bevel and interior filled with fill; the drawing colour is kept, the fill style is fill.
void DrawBox3D(int x1, int y1, int x2, int y2, bool sunken, int width, int fill,
               DrawVariant variant = DrawVariant::kGeneric);
// The 3-D circle, lit from the upper left, filled with fill.
void DrawRound3D(int x, int y, int r, int fill);

// The variant for a device: fast only for 17 colours on 639 x 479 pixels, as the plane
// code was written for; never on ours (15, 639, 479).
DrawVariant ChooseVariantFor(int max_color, int max_x, int max_y);
// Chooses for the graphics device and resets the drawing registers when fast.
void ChooseDrawVariants();
void SetDrawVariant(DrawVariant variant);
DrawVariant CurrentDrawVariant();
inline bool FastVariant() {
  return CurrentDrawVariant() == DrawVariant::kFast;
}

// DrawBox3D and DrawBevel in the chosen variant: what views and buttons call.
void CurrentBox3D(int x1, int y1, int x2, int y2, bool sunken, int width, int fill);
void CurrentBevel(int x1, int y1, int x2, int y2, bool sunken, int width);

}  // namespace vdx::toolkit
