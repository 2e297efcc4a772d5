// PlotView: its coordinate system (background, axes, tick marks, grid, labels) and the
// saved picture.
#include <algorithm>
#include <cmath>
#include <string>

#include "formula/text.h"
#include "platform/graphics_device.h"
#include "plot/plot_view.h"
#include "toolkit/input.h"
#include "toolkit/toolkit_state.h"

namespace vdx::plot {

namespace {

using platform::Device;
using toolkit::SchemeColor;

constexpr int kSolidFill = 1;
constexpr std::int64_t kMaxPixelProduct = 2147483647;

// The whole multiple of step nearest to v.
Real6 NearestMultiple(Real6 v, Real6 step) {
  return Real6(std::round((v / step).Value())) * step;
}

// The first multiple of step that marks or labels walk from: the range's nearest one, but
// none more than a step below the coordinate system's edge, since what lies beyond it is
// never drawn and a far start would use up the count of marks. (Rounding the edge down
// keeps every shown mark and label: the start stays a whole step below the edge.)
Real6 FirstMultiple(Real6 rangeMin, Real6 systemMin, Real6 step) {
  return std::max(Real6(std::round((rangeMin / step).Value())),
                  Real6(std::floor((systemMin / step).Value()) - 1));
}

// Narrows the viewport to a horizontal band of absolute columns, keeping drawing
// coordinates: shift is what callers add to their x.
class NarrowedViewport {
 public:
  NarrowedViewport(int left, int right) {
    const platform::ClipView& old = kept_.Saved();
    const int x1 = old.x1 + left;
    const int x2 = std::min(old.x1 + right, old.x2 - 3);
    Device().SetClipView(x1, old.y1, std::max(x1, x2), old.y2, true);
    shift = old.x1 - x1;
  }

  int shift = 0;

 private:
  toolkit::ViewportKept kept_;
};

}  // namespace

std::string CutDecimals(Real6 v, std::size_t decimals) {
  std::string t = formula::NumToText(v).str();
  const std::size_t point = t.find('.');
  if (point != std::string::npos && t.size() > point + 1 + decimals) t.resize(point + 1 + decimals);
  return t;
}

PlotView::Origin PlotView::AxesOrigin() const {
  return {ScreenX(Real6()), ScreenY(Real6())};
}

PlotView::Origin PlotView::ClampedOrigin() const {
  const Origin o = AxesOrigin();
  return {std::clamp(o.x, X1 + 2, X2 - 2), std::clamp(o.y, Y1 + 2, Y2 - 2)};
}

bool PlotView::InsideClipView() const {
  const platform::ClipView vp = Device().CurrentClipView();
  return X1 >= 0 && Y1 >= 0 && X2 <= vp.x2 - vp.x1 && Y2 <= vp.y2 - vp.y1;
}

ScreenRect PlotView::BoundsOnScreen() const {
  const platform::ClipView vp = Device().CurrentClipView();
  return {vp.x1 + X1, vp.y1 + Y1, vp.x1 + X2, vp.y1 + Y2};
}

void PlotView::Draw() {
  if (picture_valid_) {
    toolkit::PointerHidden hidden;
    if (InsideClipView()) Device().RestoreRect(X1, Y1, saved_picture_, 0);
    return;
  }
  repainting_ = true;
  ResetWork();
  {
    toolkit::PointerHidden hidden;
    toolkit::FillArea(X1, Y1, X2, Y2, SchemeColor(scheme::kGraphBackground));
    Device().SetDrawColor(SchemeColor(scheme::kMarks));
    const Origin o = AxesOrigin();
    DrawArrowHeads(o);
    DrawAxes(o);
    DrawTicks(o);
    SavePicture();
  }
  if (show_grid_) DrawGrid(true);
  if (show_labels_) DrawLabels();
  RedrawCurves();
  repainting_ = false;
  toolkit::PointerHidden hidden;
  SavePicture();
}

void PlotView::DrawArrowHeads(Origin o) {
  auto& device = Device();
  const int colour = SchemeColor(scheme::kMarks);
  device.DrawLine(X2 - 13, o.y - 2, X2 - 5, o.y);
  device.DrawLine(X2 - 5, o.y, X2 - 13, o.y + 2);
  device.DrawLine(X2 - 13, o.y + 2, X2 - 13, o.y - 2);
  device.DrawLine(o.x - 2, Y1 + 12, o.x, Y1 + 4);
  device.DrawLine(o.x, Y1 + 4, o.x + 2, Y1 + 12);
  device.DrawLine(o.x + 2, Y1 + 12, o.x - 2, Y1 + 12);
  device.SetFill(kSolidFill, colour);
  device.FloodArea(X2 - 12, o.y, colour);
  device.FloodArea(o.x, Y1 + 11, colour);
}

void PlotView::DrawAxes(Origin o) {
  if (Y1 < o.y && o.y < Y2) Device().DrawLine(X1 + 19, o.y, X2 - 13, o.y);
  if (X1 < o.x && o.x < X2) Device().DrawLine(o.x, Y1 + 12, o.x, Y2 - 12);
}

void PlotView::DrawTicks(Origin o) {
  auto& device = Device();
  const Real6 sx = marks_range_.stepx;
  if (sx > Real6()) {
    const int last = ScreenX(NearestMultiple(marks_range_.maxx, sx));
    Real6 k = FirstMultiple(marks_range_.minx, coords_.minx, sx);
    for (int n = 0; n < kMaxMarks; ++n, k += Real6(1.0)) {
      const int p = ScreenX(k * sx);
      if (!(p < X2 - 12 && p < last)) break;
      if (p > X1 + 18) device.DrawLine(p, o.y - 2, p, o.y + 2);
    }
  }
  const Real6 sy = marks_range_.stepy;
  if (sy > Real6()) {
    const int last = ScreenY(NearestMultiple(marks_range_.maxy, sy));
    Real6 k = FirstMultiple(marks_range_.miny, coords_.miny, sy);
    for (int n = 0; n < kMaxMarks; ++n, k += Real6(1.0)) {
      const int q = ScreenY(k * sy);
      if (!(q > Y1 + 3 && q > last)) break;
      if (Y1 + 5 < q && q < Y2 - 11) device.DrawLine(o.x - 2, q, o.x + 2, q);
    }
  }
}

void PlotView::SavePicture() {
  auto& device = Device();
  if (!picture_valid_) {
    saved_picture_.assign(device.SaveRectSize(X1, Y1, X2, Y2), 0);
    picture_valid_ = true;
  }
  // A full repaint copies its picture once, when everything is drawn.
  if (!repainting_) device.SaveRect(X1, Y1, X2, Y2, saved_picture_);
}

void PlotView::DrawGrid(bool on) {
  toolkit::PointerHidden hidden;
  show_grid_ = on;
  const int colour = SchemeColor(on ? scheme::kMarks : scheme::kGraphBackground);
  const Real6 sx = marks_range_.stepx;
  const Real6 sy = marks_range_.stepy;
  if (sx > Real6() && sy > Real6()) {
    const bool connect = connect_points_;
    connect_points_ = false;
    // Columns only inside the coordinate system: dots beside it would land on other views.
    const Real6 from_x =
        std::max(NearestMultiple(marks_range_.minx, sx), NearestMultiple(coords_.minx, sx) - sx);
    const Real6 to_x = std::min(marks_range_.maxx, coords_.maxx);
    Real6 y = std::max(NearestMultiple(marks_range_.miny, sy), NearestMultiple(coords_.miny, sy));
    for (int row = 0; row < kMaxMarks && y <= marks_range_.maxy; ++row, y += sy) {
      Real6 x = from_x;
      for (int column = 0; column < kMaxMarks && x <= to_x; ++column, x += sx) {
        if (x >= coords_.minx) PlotTo(x, y, colour);
      }
    }
    connect_points_ = connect;
  }
  SavePicture();
}

void PlotView::DrawLabels() {
  toolkit::PointerHidden hidden;
  auto& device = Device();
  // The pages' texts are drawn with the alignment the labels found.
  const platform::TextAlign align = device.CurrentTextAlign();
  {
    NarrowedViewport band(X1 < 2 ? 2 : X1 + 3, X2 - 3);
    device.SetFont(0, 0, 1);
    device.SetDrawColor(SchemeColor(show_labels_ ? scheme::kLabels : scheme::kGraphBackground));
    DrawXLabels(band.shift);
    DrawYLabels(band.shift);
  }
  device.SetTextAlign(align.horizontal, align.vertical);
  SavePicture();
}

// shift: what our columns are in the narrowed viewport.
void PlotView::DrawXLabels(int shift) {
  auto& device = Device();
  const Origin o = AxesOrigin();
  const Real6 s = labels_range_.stepx;
  if (!(s > Real6())) return;
  device.SetTextAlign(1, 2);
  const int last = ScreenX(NearestMultiple(labels_range_.maxx, s));
  Real6 k = FirstMultiple(labels_range_.minx, coords_.minx, s);
  for (int n = 0; n < kMaxMarks; ++n, k += Real6(1.0)) {
    const Real6 v = k * s;
    const int p = ScreenX(v);
    if (!(p < X2 - 12 && p < last)) break;
    if (p != o.x && p > X1 + 18) device.DrawText(p + shift, o.y + 4, CutDecimals(v, 2));
  }
}

void PlotView::DrawYLabels(int shift) {
  auto& device = Device();
  const Origin o = AxesOrigin();
  const Real6 s = labels_range_.stepy;
  if (!(s > Real6())) return;
  device.SetTextAlign(2, 1);
  const int last = ScreenY(NearestMultiple(labels_range_.maxy, s));
  Real6 k = FirstMultiple(labels_range_.miny, coords_.miny, s);
  for (int n = 0; n < kMaxMarks; ++n, k += Real6(1.0)) {
    const Real6 v = k * s;
    const int q = ScreenY(v);
    if (!(q > Y1 + 3 && q > last)) break;
    if (q != o.y && q < Y2 - 11) device.DrawText(o.x - 3 + shift, q, CutDecimals(v, 2));
  }
}

void PlotView::PlotTo(Real6 x, Real6 y, int colour) {
  const double ay = std::fabs(y.Value());
  const bool fits = ay == 0.0 || static_cast<double>(kMaxPixelProduct) / ay > ScaleY().Value();
  if (coords_.miny <= y && y <= coords_.maxy && fits) {
    const int px = ScreenX(x);
    const int py = ScreenY(y);
    if (pen_up_ || !connect_points_) {
      Device().SetPixel(px, py, colour);
    } else {
      if (ChargeLine(last_pixel_x_, last_pixel_y_, px, py))
        Device().DrawLine(last_pixel_x_, last_pixel_y_, px, py);
    }
    pen_up_ = false;
    last_pixel_x_ = px;
    last_pixel_y_ = py;
  } else {
    pen_up_ = true;
  }
}

}  // namespace vdx::plot
