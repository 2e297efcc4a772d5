/*
 * Places the picture in the drawable and converts between window units and picture pixels. The
 * constructor fits the picture once and hands the result to one Axis per direction; the
 * single-coordinate methods pass straight to an axis. Conversions go through drawable pixels in
 * both directions.
 */
#include "platform/sdl/window_geometry.h"

#include <algorithm>

namespace vdx::platform {

namespace {

// Both picture sizes must be at least 1, being divisors. 640x480 in 1920x1080 gives quotients 3
// and 2, so factor 2 yields 1280x960 at (320, 60).
PictureRect FitPicture(int pictureW, int pictureH, int drawableW, int drawableH) {
  const int factor = std::min(drawableW / pictureW, drawableH / pictureH);
  if (factor >= 1) {
    const int w = pictureW * factor, h = pictureH * factor;
    return {(drawableW - w) / 2, (drawableH - h) / 2, w, h};
  }
  const double fit = std::min(static_cast<double>(drawableW) / pictureW,
                              static_cast<double>(drawableH) / pictureH);
  const int w = std::max(1, static_cast<int>(pictureW * fit));
  const int h = std::max(1, static_cast<int>(pictureH * fit));
  return {(drawableW - w) / 2, (drawableH - h) / 2, w, h};
}

}  // namespace

// picture_ is declared before the axes and so is set first; they copy its numbers. Sizes of 0
// become 1 because the axes divide by them.
WindowGeometry::WindowGeometry(int pictureW, int pictureH, int windowW, int windowH, int drawableW,
                               int drawableH)
    : picture_(FitPicture(pictureW, pictureH, std::max(1, drawableW), std::max(1, drawableH))),
      x_{std::max(1, windowW), std::max(1, drawableW), picture_.x, picture_.w, pictureW},
      y_{std::max(1, windowH), std::max(1, drawableH), picture_.y, picture_.h, pictureH} {}

int WindowGeometry::Axis::ToPixel(int windowCoordinate) const {
  const long long inDrawable = static_cast<long long>(windowCoordinate) * drawable / window;
  const long long p = (inDrawable - origin) * pixels / std::max(1, extent);
  return static_cast<int>(std::clamp<long long>(p, 0, pixels - 1));
}

int WindowGeometry::Axis::ToWindow(int pixel) const {
  // Doubling keeps the half pixel in integers: with origin 0, extent 1280 and 640 pixels, pixel 5
  // gives 11 * 1280 / 1280 = 11.
  const long long centre = origin + (2LL * pixel + 1) * extent / (2LL * pixels);
  return static_cast<int>(centre * window / drawable);
}

int WindowGeometry::Axis::EdgeToWindow(int pixelEdge) const {
  const long long edge = origin + static_cast<long long>(pixelEdge) * extent / pixels;
  return static_cast<int>(edge * window / drawable);
}

int WindowGeometry::PixelX(int windowX) const {
  return x_.ToPixel(windowX);
}
int WindowGeometry::PixelY(int windowY) const {
  return y_.ToPixel(windowY);
}
int WindowGeometry::WindowX(int pixelX) const {
  return x_.ToWindow(pixelX);
}
int WindowGeometry::WindowY(int pixelY) const {
  return y_.ToWindow(pixelY);
}

PictureRect WindowGeometry::WindowRectOf(int x1, int y1, int x2, int y2) const {
  // x2 and y2 are inclusive, so the far edge is the near edge of the pixel after them.
  const int left = x_.EdgeToWindow(x1), top = y_.EdgeToWindow(y1);
  return {left, top, std::max(1, x_.EdgeToWindow(x2 + 1) - left),
          std::max(1, y_.EdgeToWindow(y2 + 1) - top)};
}

}  // namespace vdx::platform
