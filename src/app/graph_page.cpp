/*
 * Builds the graph page in two steps and handles its commands: the label and grid boxes, the point
 * fields and the point buttons. The handlers reach the plot through the application and read the
 * page's controls by command number. Typed coordinates pass through ReadDecimal; a bad one raises
 * formula::MathError, which the application's command frame turns into the error box once the
 * handler has returned.
 */
#include "app/graph_page.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/input_page.h"
#include "app/main_application.h"
#include "app/main_window.h"
#include "app/page_commands.h"
#include "app/page_controls.h"
#include "formula/state.h"
#include "formula/text.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {
constexpr int kPointWidth = 19;
}  // namespace

plot::PlotView& BuildGraphPageFront(tk::Notebook& notebook) {
  plot::PlotView& plot = InsertPlotView(notebook);
  const PageFiller add(notebook, page::kGraph);
  add(Check(10, 405, 'K', graph::kLabels, "{K}oordinaten"));
  return plot;
}

void BuildGraphPageRest(tk::Notebook& notebook) {
  const PageFiller add(notebook, page::kGraph);
  add(Check(120, 405, 'I', graph::kGrid, "G{i}tter"));
  add(InputLine(220, 405, 290, graph::kPointX, kPointWidth));
  add(InputLine(320, 405, 390, graph::kPointY, kPointWidth));
  add(TextLabel(200, 409, "x="));
  add(TextLabel(300, 409, "y="));
  add(PushButton(400, 405, 495, 420, 'N', graph::kAppendPoint, "Hi{n}zufügen"));
  add(PushButton(505, 405, 600, 420, 'F', graph::kInsertPoint, "Ein{f}ügen"));
}

std::optional<formula::Real6> ReadDecimal(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // Blank text has already left, as substr throws on npos. For "  1.5 " first is 2 and the last
  // non-blank is 4, so t has three characters.
  const std::string_view t = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // Checked before the conversion because strtod alone would take the leading 3 of "3x" as a
  // number.
  if (!formula::IsDecimal(t, formula::kPlainNumber)) return std::nullopt;
  return formula::Real6::Checked(std::strtod(std::string(t).c_str(), nullptr));
}

void OnAxesBox(MainApplication& app) {
  plot::PlotView& plot = app.Plot();
  plot::RangeRecord labels;
  plot.GetLabelsRange(labels);
  // The range is read from the input page before the toggle, so labels that now appear are drawn
  // with what the fields hold.
  plot.SetLabelsRange(FieldRange(app.Notebook(), input::kLabels, 6, labels));
  plot.ToggleLabels();
  plot.DrawLabels();
}

void OnGridBox(MainApplication& app) {
  app.Plot().DrawGrid(BoxChecked(app.Notebook(), page::kGraph, graph::kGrid));
}

void OnPointField(MainApplication& app) {
  ValidateField(app.Notebook(), page::kGraph, toolkit::Event().Command, true);
}

void OnAddPoint(MainApplication& app) {
  const bool append = toolkit::Event().Command == graph::kAppendPoint;
  const auto x = ReadDecimal(FieldText(app.Notebook(), page::kGraph, graph::kPointX));
  const auto y = ReadDecimal(FieldText(app.Notebook(), page::kGraph, graph::kPointY));
  // Both coordinates must parse before the plot is touched, so no half-read point gets in.
  if (!x || !y) {
    formula::MathError = true;
    return;
  }
  if (append) {
    app.Plot().AppendPoint(*x, *y);
  } else {
    app.Plot().InsertPoint(*x, *y);
  }
}

}  // namespace vdx::app
