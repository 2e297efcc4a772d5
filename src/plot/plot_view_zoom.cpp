// PlotView: the pointer on it, a coordinate display with guide lines, and zooming into a
// dragged rectangle.
#include <cmath>
#include <string>
#include <vector>

#include "formula/text.h"
#include "platform/graphics_device.h"
#include "platform/services.h"
#include "plot/plot_view.h"
#include "toolkit/input.h"
#include "toolkit/toolkit_state.h"

namespace vdx::plot {

namespace {

using platform::Device;

constexpr int kDisplayWidth = 150;
constexpr int kDisplayHeight = 22;

// NumToText of v rounded to three decimals, cut after its fourth decimal.
std::string CoordinateText(Real6 v) {
  const Real6 rounded = Real6(std::round((v * Real6(1000.0)).Value())) / Real6(1000.0);
  return CutDecimals(rounded, 4);
}

// The pointer during a zoom, in the view's coordinates shifted by the zoom offset.
struct ZoomPointer {
  int x = 0, y = 0, buttons = 0;
  bool SamePlace(const ZoomPointer& o) const { return x == o.x && y == o.y; }
};

}  // namespace

void PlotView::Press() {
  if (toolkit::Event().MouseButtons != 1) return;
  ZoomWithMouse();
  View::Press();
  platform::WaitMs(100);
}

void PlotView::ZoomWithMouse() {
  auto& device = Device();
  const platform::ClipView vp = device.CurrentClipView();
  const Origin origin = ClampedOrigin();
  toolkit::FollowLivePointer();
  auto poll = [&] {
    toolkit::PollMouse();
    const auto& e = toolkit::Event();
    const int buttons = platform::QuitRequested() ? 0 : e.MouseButtons;
    return ZoomPointer{e.MouseX - vp.x1 + 2, e.MouseY - vp.y1 + 1, buttons};
  };
  auto guides = [&](const ZoomPointer& p) {
    device.DrawLine(p.x, p.y, origin.x, p.y);
    device.DrawLine(p.x, p.y, p.x, origin.y);
  };
  auto band = [&](const ZoomPointer& a, const ZoomPointer& b) {
    device.DrawRect(a.x, a.y, b.x, b.y);
  };
  std::vector<std::uint8_t> under(
      device.SaveRectSize(X1, Y1, X1 + kDisplayWidth - 1, Y1 + kDisplayHeight - 1));
  auto display = [&](const ZoomPointer& p) {
    device.RestoreRect(X1, Y1, under, 0);
    device.SetFont(0, 0, 1);
    device.SetTextAlign(0, 2);
    device.DrawText(X1 + 5, Y1 + 5, "X=" + CoordinateText(WorldX(p.x)));
    device.DrawText(X1 + 5, Y1 + 14, "Y=" + CoordinateText(WorldY(p.y)));
  };

  poll();
  platform::MouseHide();
  device.SaveRect(X1, Y1, X1 + kDisplayWidth - 1, Y1 + kDisplayHeight - 1, under);
  platform::WaitMs(200);
  // The zoom position then ranges exactly over the coordinate system's pixels.
  platform::MouseSetRange(vp.x1 + X1 + 17, vp.y1 + Y1 + 3, vp.x1 + X2 - 15, vp.y1 + Y2 - 13);
  device.SetXorMode(1);
  device.SetDrawColor(~toolkit::ColorScheme()[scheme::kGraphBackground] & 15);

  ZoomPointer p = poll();
  guides(p);
  display(p);
  while (!platform::QuitRequested() && p.buttons == 0) {
    const ZoomPointer now = poll();
    if (!now.SamePlace(p)) {
      guides(p);
      guides(now);
      display(now);
    }
    p = now;
  }
  guides(p);

  if (p.buttons == 1) {
    const ZoomPointer corner = p;
    platform::WaitMs(200);
    band(corner, p);
    // The button that set the corner may still be held: the next press ends the band.
    bool released = false;
    while (!platform::QuitRequested()) {
      const ZoomPointer now = poll();
      if (now.buttons == 0) released = true;
      if (!now.SamePlace(p)) {
        band(corner, p);
        band(corner, now);
        display(now);
      }
      p = now;
      if (released && p.buttons != 0) break;
    }
    band(corner, p);
    // Two corners on one row or column span nothing to zoom into: that changes nothing.
    if (p.buttons == 1 && !platform::QuitRequested() && corner.x != p.x && corner.y != p.y) {
      const Real6 ax = WorldX(corner.x), ay = WorldY(corner.y);
      const Real6 bx = WorldX(p.x), by = WorldY(p.y);
      SetCoordinates({std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
                      Real6(), Real6()});
      SetDrawRange({std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
                    draw_range_.stepx, draw_range_.stepy});
    }
  }

  device.SetXorMode(0);
  device.RestoreRect(X1, Y1, under, 0);
  platform::MouseSetRange(0, 0, toolkit::Windowing().MaxX, toolkit::Windowing().MaxY);
  platform::MouseShow();
  platform::WaitMs(50);
  if (!picture_valid_) Draw();
}

}  // namespace vdx::plot
