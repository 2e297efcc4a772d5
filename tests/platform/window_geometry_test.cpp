/*
 * Checks the arithmetic that places a 640 by 480 picture in a window and converts between window
 * points and picture pixels. A table of window and drawable sizes feeds the general tests, and two
 * or three sizes worked out by hand test the edges of a scaled pixel and of a rectangle. Window
 * units and drawable pixels are kept apart, as they differ on a high-density screen.
 */
#include "platform/sdl/window_geometry.h"

#include <gtest/gtest.h>

namespace vdx::platform {
namespace {

constexpr int kW = 640, kH = 480;

// The window size is in the units of pointer positions, the drawable size in real pixels; both are
// equal except in the high density case.
struct Case {
  const char* name;
  int windowW, windowH, drawableW, drawableH;
  PictureRect picture;  // in drawable pixels
};

// Whole factors centred on black, a high-density screen, and windows smaller than the
// picture.
constexpr Case kCases[] = {
    {"scale 1", 640, 480, 640, 480, {0, 0, 640, 480}},
    {"scale 3", 1920, 1440, 1920, 1440, {0, 0, 1920, 1440}},
    {"wider and taller, still 2", 1500, 1100, 1500, 1100, {110, 70, 1280, 960}},
    {"wide, height decides", 2000, 1000, 2000, 1000, {360, 20, 1280, 960}},
    {"full screen 1920x1080", 1920, 1080, 1920, 1080, {320, 60, 1280, 960}},
    {"high density", 800, 600, 1600, 1200, {160, 120, 1280, 960}},
    {"smaller than the picture", 320, 480, 320, 480, {0, 120, 320, 240}},
};

// A picture shrunk below its size has pixels smaller than a window unit: not every pixel
// has a point of its own.
bool PixelsAtLeastAUnit(const Case& c) {
  // Multiplying crosswise avoids a division that would round. High density gives 1280 * 800 = 640
  // * 1600 and counts as large enough; the small window gives 320 * 320 < 640 * 320 and does not.
  return c.picture.w * c.windowW >= kW * c.drawableW;
}

TEST(WindowGeometry, PictureIsTheLargestWholeFactorCentred) {
  for (const Case& c : kCases) {
    const WindowGeometry g(kW, kH, c.windowW, c.windowH, c.drawableW, c.drawableH);
    EXPECT_EQ(g.Picture(), c.picture) << c.name;
  }
}

TEST(WindowGeometry, EveryPixelMapsToAWindowPointThatMapsBack) {
  for (const Case& c : kCases) {
    const WindowGeometry g(kW, kH, c.windowW, c.windowH, c.drawableW, c.drawableH);
    // With 640 picture pixels on 320 window points, several pixels share a point and cannot all
    // map back.
    if (!PixelsAtLeastAUnit(c)) continue;
    for (int x = 0; x < kW; ++x) ASSERT_EQ(g.PixelX(g.WindowX(x)), x) << c.name << " x " << x;
    for (int y = 0; y < kH; ++y) ASSERT_EQ(g.PixelY(g.WindowY(y)), y) << c.name << " y " << y;
  }
}

TEST(WindowGeometry, PointsOnTheBlackBorderClampToTheEdgePixels) {
  for (const Case& c : kCases) {
    const WindowGeometry g(kW, kH, c.windowW, c.windowH, c.drawableW, c.drawableH);
    EXPECT_EQ(g.PixelX(0), 0) << c.name;
    EXPECT_EQ(g.PixelY(0), 0) << c.name;
    // Points outside the window clamp as well, here to the left of it.
    EXPECT_EQ(g.PixelX(-50), 0) << c.name;
    if (!PixelsAtLeastAUnit(c)) continue;
    // At scale 1 the last point lies on the last pixel itself; in the 2000 wide window it lies on
    // the border, as the picture ends at 360 + 1280 = 1640.
    EXPECT_EQ(g.PixelX(c.windowW - 1), kW - 1) << c.name;
    EXPECT_EQ(g.PixelY(c.windowH - 1), kH - 1) << c.name;
    EXPECT_EQ(g.PixelY(c.windowH + 50), kH - 1) << c.name;
  }
}

TEST(WindowGeometry, AScaledPixelCoversItsWholeSquare) {
  const WindowGeometry g(kW, kH, 1500, 1100, 1500, 1100);
  // Pixel 300 covers the points 710 and 711, so point 709 already belongs to pixel 299.
  for (int d : {0, 1}) {
    EXPECT_EQ(g.PixelX(110 + 2 * 300 + d), 300);
    EXPECT_EQ(g.PixelY(70 + 2 * 200 + d), 200);
  }
  EXPECT_EQ(g.PixelX(110 + 2 * 300 - 1), 299);
}

TEST(WindowGeometry, ConfinementRectangleCoversExactlyItsPixels) {
  const WindowGeometry letterboxed(kW, kH, 1500, 1100, 1500, 1100);
  // Both corners belong to the rectangle: it starts at 110 + 2 * 100 = 310 and 70 + 2 * 50 = 170,
  // and its 100 by 50 pixels take 200 by 100 points.
  EXPECT_EQ(letterboxed.WindowRectOf(100, 50, 199, 99), (PictureRect{310, 170, 200, 100}));
  const WindowGeometry dense(kW, kH, 800, 600, 1600, 1200);
  // The picture starts at 160, 120 in drawable pixels; two of them make one window unit, which
  // gives 80, 60 and a size of 640 by 480.
  EXPECT_EQ(dense.WindowRectOf(0, 0, kW - 1, kH - 1), (PictureRect{80, 60, 640, 480}));
}

}  // namespace
}  // namespace vdx::platform
