#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula.h"
#include "formula/real6.h"
#include "formula/text.h"
#include "plot/curve_set.h"
#include "toolkit/stream.h"
#include "toolkit/view.h"

namespace vdx::plot {

using formula::Real6;

// A world rectangle with steps; also the 36-byte record of the data file.
struct RangeRecord {
  Real6 minx, miny, maxx, maxy, stepx, stepy;
  friend bool operator==(const RangeRecord&, const RangeRecord&) = default;
};

// A rectangle of absolute screen pixels, inclusive.
struct ScreenRect {
  int x1, y1, x2, y2;
};

struct UserPoint {
  Real6 x, y;
  friend bool operator==(const UserPoint&, const UserPoint&) = default;
};

namespace type_id {
inline constexpr std::uint16_t kPlotView = 10040;
inline constexpr std::uint16_t kFormula = 10041;
inline constexpr std::uint16_t kPoint = 10042;
}  // namespace type_id

// Colour-scheme entries of the plot.
namespace scheme {
inline constexpr std::uint8_t kLabels = 21;
inline constexpr std::uint8_t kMarks = 22;
inline constexpr std::uint8_t kPoints = 23;
inline constexpr std::uint8_t kGraphBackground = 24;
}  // namespace scheme

// What the user is told when the drawing's work budget stopped a picture (UTF-8).
inline constexpr std::string_view kWorkExhaustedText =
    "ACHTUNG! Das Bild verlangt zu viel Rechenarbeit, Zeichnen abgebrochen!";

// NumToText of v cut (not rounded) after that many decimals: labels and the pointer display.
std::string CutDecimals(Real6 v, std::size_t decimals);
// v rounded to the nearest whole number, halves away from zero, as pixels and printer
// positions are; far values stay far but within int, NaN gives 0.
int RoundToInt(Real6 v);

// Names the plot's four colour-scheme entries with their defaults.
void RegisterPlotColours();
// The stream type of the plot view.
void RegisterPlotTypes();

// The view of the graph page: a coordinate system mapped onto its bounds, the curves of
// the added functions, user points and a saved copy of its picture.
// Invariants: Coords is ordered with minx < maxx and miny < maxy, its step places hold the
// pixels per world unit and OffsetX/OffsetY follow from it (ComputeScale); the saved
// picture is what the view shows whenever PictureValid is on; DrawRange lies inside Coords
// in x; the curve set holds three formulas per function text; at most kMaxPoints points;
// Work() never passes kWorkBudget.
class PlotView : public toolkit::View {
 public:
  static constexpr std::uint16_t kCommand = 1000;
  // A family constant runs through at most this many values, far beyond any readable
  // picture; a step that would need more ends the constant there and exhausts the work.
  static constexpr int kMaxFamilyCurves = 10'000'000;
  // A sweep takes at most this many steps; a finer step is coarsened to it, so that a tiny
  // step cannot hang the program (an integral curve may start far beside the view).
  static constexpr double kMaxSweepSteps = 1e6;
  // Steps finer than this many per pixel column draw nothing new.
  static constexpr int kStepsPerColumn = 4;
  // The work a picture may take, in formula nodes evaluated and line pixels drawn: well
  // below a second. A curve that would go beyond it is not drawn, or not drawn further,
  // and WorkExhausted() says so.
  static constexpr std::int64_t kWorkBudget = 100'000'000;
  // Tick marks, grid columns or rows and labels drawn at most along one axis.
  static constexpr int kMaxMarks = 4096;
  // Far more points than anybody enters; a data file holding more is not ours.
  static constexpr std::size_t kMaxPoints = 10000;

  PlotView(int x1, int y1, int x2, int y2, std::uint16_t commandNo, Real6 minx, Real6 miny,
           Real6 maxx, Real6 maxy);
  explicit PlotView(toolkit::ObjectStream& stream);
  ~PlotView() override;

  std::uint16_t TypeId() const override { return type_id::kPlotView; }
  void SetUnanchored(bool flag) override;
  void Draw() override;
  void Press() override;
  void Store(toolkit::ObjectStream& stream) const override;

  virtual void ComputeScale();
  virtual bool AddFunction(formula::Text255& text);
  virtual void ClearFunctions();
  virtual void DrawFormula(formula::Formula& f);
  virtual void DrawFunction(const formula::Text255& text, int selector);
  virtual void RedrawCurves();
  virtual void NewPicture();
  virtual void DrawGrid(bool on);
  virtual void SavePicture();
  virtual void DrawLabels();
  // Both refuse a point beyond kMaxPoints: MathError set, nothing changed.
  virtual void InsertPoint(Real6 x, Real6 y);
  virtual void AppendPoint(Real6 x, Real6 y);
  virtual void DrawPoints();
  virtual void PlotTo(Real6 x, Real6 y, int colour);
  virtual void ZoomWithMouse();
  virtual void SetLabelsRange(RangeRecord range);
  virtual void SetMarksRange(RangeRecord range);
  virtual void SetFamilyRange(int constant, Real6 from, Real6 to, Real6 step);
  virtual void ToggleFamiliesOff();
  virtual void ToggleLabels();
  virtual void SetDrawRange(RangeRecord range);
  virtual void OrderRange(RangeRecord& range) const;
  virtual void SetCoordinates(RangeRecord range);
  virtual void SetConnectPoints(bool on);
  virtual void ToggleOptimalStep();
  virtual void SetGraphColour(int colour);
  virtual void SetMaxBisections(int n);
  virtual void GetCoordinates(RangeRecord& range);
  virtual void GetLabelsRange(RangeRecord& range) const;
  virtual void GetMarksRange(RangeRecord& range) const;
  virtual void GetDrawRange(RangeRecord& range) const;

  // DrawFunction for the user's drawing command: the curve takes the graph colour and keeps
  // it in every repaint; the function's other curves keep theirs.
  void DrawInGraphColour(const formula::Text255& text, int selector);

  // DrawFunction for each text in turn, the picture saved once, after the last.
  void DrawFunctions(std::span<const formula::Text255> texts, int selector);

  // The work budget: a new picture (Draw) starts it afresh; a page starts each command that
  // draws with ResetWork() and tells the user when WorkExhausted() is on afterwards.
  void ResetWork();
  std::int64_t Work() const { return work_; }
  bool WorkExhausted() const { return work_exhausted_; }

  // The mapping, in the coordinates of the view's bounds.
  int ScreenX(Real6 x) const;
  int ScreenY(Real6 y) const;
  Real6 WorldX(int px) const;
  Real6 WorldY(int py) const;
  // The bounds on the screen, the current viewport being the one the view draws in: the
  // rectangle that pictures and hardcopies of the graph take.
  ScreenRect BoundsOnScreen() const;

  const RangeRecord& Coords() const { return coords_; }
  const RangeRecord& DrawRange() const { return draw_range_; }
  Real6 ScaleX() const { return coords_.stepx; }
  Real6 ScaleY() const { return coords_.stepy; }
  Real6 OffsetX() const { return offset_x_; }
  Real6 OffsetY() const { return offset_y_; }
  const std::array<Real6, 9>& Family() const { return family_; }
  bool ConnectPoints() const { return connect_points_; }
  bool ShowLabels() const { return show_labels_; }
  bool ShowGrid() const { return show_grid_; }
  bool FamiliesOff() const { return families_off_; }
  bool OptimalStep() const { return optimal_step_; }
  bool PenUp() const { return pen_up_; }
  bool PictureValid() const { return picture_valid_; }
  const std::vector<UserPoint>& Points() const { return points_; }
  CurveSet& Curves() { return curves_; }
  const CurveSet& Curves() const { return curves_; }
  int FormulaCount() const { return curves_.FormulaCount(); }
  std::uint8_t GraphColour() const { return curves_.GraphColour(); }

 private:
  struct Origin {
    int x, y;
  };
  // The axes' screen positions, and the same kept 2 pixels inside the view.
  Origin AxesOrigin() const;
  Origin ClampedOrigin() const;
  bool InsideClipView() const;
  void DrawArrowHeads(Origin o);
  void DrawAxes(Origin o);
  void DrawTicks(Origin o);
  void DrawXLabels(int shift);
  void DrawYLabels(int shift);
  void DrawPointsIn(int colour);
  // False, with MathError set, when kMaxPoints are held already.
  bool RoomForPoint() const;
  void Sweep(const formula::Formula& f);
  void SweepIntegral(const formula::Formula& f);
  void SweepIntegralHalf(const formula::Formula& f, Real6 h, bool rightward);
  Real6 SweepStep(Real6 span) const;
  double CurveSteps() const;
  double CurveWork(const formula::Formula& f) const;
  // Takes one curve's work from the budget; false (and exhausted) when it does not fit.
  bool ChargeCurve(double work);
  // The same for a line's pixels, which a steep curve has far more of than evaluations.
  bool ChargeLine(int x1, int y1, int x2, int y2);
  void PlotIntegralPoint(Real6 x, Real6 y, int colour);
  void RunFamily(formula::Formula& f, double work);
  void StoreCurves(toolkit::ObjectStream& stream) const;
  void LoadCurves(toolkit::ObjectStream& stream);
  void StorePoints(toolkit::ObjectStream& stream) const;
  void LoadPoints(toolkit::ObjectStream& stream);

  RangeRecord coords_{};
  RangeRecord marks_range_{};
  RangeRecord labels_range_{};
  RangeRecord draw_range_{};
  Real6 offset_x_, offset_y_;
  // Where the last point drawn went; a line starts there unless the pen is up.
  int last_pixel_x_ = 0, last_pixel_y_ = 0;
  std::array<Real6, 9> family_{};
  bool connect_points_ = true;
  bool show_labels_ = false;
  bool pen_up_ = true;
  bool picture_valid_ = false;
  // Within a full repaint or DrawFunctions, which save the picture at the end.
  bool repainting_ = false;
  bool families_off_ = true;
  bool optimal_step_ = true;
  bool show_grid_ = false;
  std::int64_t work_ = 0;
  bool work_exhausted_ = false;
  CurveSet curves_;
  std::vector<std::uint8_t> saved_picture_;
  std::vector<UserPoint> points_;
};

}  // namespace vdx::plot
