#pragma once

namespace vdx::platform {

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

// Where the picture of pictureW x pictureH lies in a window, and how window coordinates
// meet its pixels. The window counts in window units; the picture is drawn in the
// drawable's pixels, which differ on a high-density screen. Invariants: the picture is
// the largest whole multiple of its size that fits, centred (letterboxed on black), or,
// in a drawable smaller than the picture, the largest size of the same aspect that fits;
// every picture pixel maps to a window point that maps back to it.
class WindowGeometry {
 public:
  WindowGeometry(int pictureW, int pictureH, int windowW, int windowH, int drawableW,
                 int drawableH);

  const PictureRect& Picture() const { return picture_; }  // in drawable pixels
  // The picture pixel under a window point, clamped to the picture.
  int PixelX(int windowX) const;
  int PixelY(int windowY) const;
  // The window point at the centre of a picture pixel.
  int WindowX(int pixelX) const;
  int WindowY(int pixelY) const;
  // The window rectangle that covers picture pixels x1..x2, y1..y2.
  PictureRect WindowRectOf(int x1, int y1, int x2, int y2) const;

 private:
  struct Axis {
    int window, drawable, origin, extent, pixels;
    int ToPixel(int windowCoordinate) const;
    int ToWindow(int pixel) const;
    int EdgeToWindow(int pixelEdge) const;
  };
  PictureRect picture_;
  Axis x_, y_;
};

}  // namespace vdx::platform
