#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formula/text.h"
#include "plot/plot_view.h"

// The worksheet: one A4 page with the graph as a vector drawing and the curve discussion
// under it; the graph alone as SVG.
namespace vdx::output {

// A curve as the plot view's sweep drew it: world points joined in order, in the screen
// colour 0xRRGGBB.
struct GraphPath {
  std::uint32_t rgb = 0;
  std::vector<plot::UserPoint> points;
};

// What the graph shows: the plot view's coordinate system, tick and label ranges, the grid
// and labels when they are on, and the curves drawn.
struct GraphDrawing {
  plot::RangeRecord coords{}, marks{}, labels{};
  bool grid = false;
  bool labelled = false;
  double aspect = 1;  // height / width, as the view stands on the screen
  std::vector<GraphPath> paths;
};

// A plot view that keeps what its curves and points draw as paths, as well as drawing them.
// Invariant: only the curves' and the points' dots are kept, not the grid's.
class RecordingPlotView : public plot::PlotView {
 public:
  using PlotView::PlotView;
  // A recording view of the graph another view holds (a loaded data file's).
  static std::unique_ptr<RecordingPlotView> Copy(const plot::PlotView& graph);
  void DrawFormula(formula::Formula& f) override;
  void DrawPoints() override;
  void PlotTo(plot::Real6 x, plot::Real6 y, int colour) override;
  // The view's picture so far, for the worksheet.
  GraphDrawing Drawing() const;

 private:
  bool recording_ = false;
  std::vector<GraphPath> paths_;
};

// Where the graph stands on the worksheet page, in points from the top left corner.
struct PageBox {
  double x, y, width, height;
};
PageBox WorksheetGraphBox(const GraphDrawing& graph);

// The page: the report's header (the function, the range, f' and f'') and its sections (a
// title line, then the results), laid out under the graph. nullopt when the PDF could not
// be made.
std::optional<std::vector<std::uint8_t>> WorksheetPdf(
    const std::vector<formula::Text255>& header,
    const std::vector<std::vector<formula::Text255>>& sections, const GraphDrawing& graph);

// The graph alone as an SVG document (UTF-8).
std::string GraphSvg(const GraphDrawing& graph);

}  // namespace vdx::output
