// "G{r}aph zeichnen", "{N}eues Bild" and "Funktion {c}ompilieren": compiling the function
// of the input page, applying the ranges and drawing the chosen curve on the graph page.
#include <array>
#include <optional>

#include "app/analysis_page.h"
#include "app/dialogs/function_dialog.h"
#include "app/input_page.h"
#include "app/main_application.h"
#include "app/page_commands.h"
#include "app/page_controls.h"
#include "formula/state.h"
#include "plot/curve_choice.h"
#include "plot/plot_view.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;
using formula::MathError;
using formula::Real6;

namespace {

// The function text of the input page compiled into the plot; its normalised form, or
// nullopt when the field is empty or the text did not compile (MathError then tells).
std::optional<formula::Text255> CompileFunction(MainApplication& app) {
  formula::Text255 text(FieldText(app.Notebook(), page::kInput, input::kFunction));
  if (text.empty()) return std::nullopt;
  if (!app.Plot().AddFunction(text) || MathError) return std::nullopt;
  return text;
}

void AddToHistories(MainApplication& app, const formula::Text255& text) {
  AddToHistory(app.Notebook(), page::kInput, input::kFunction, text);
  AddToHistory(app.Notebook(), page::kAnalysis, analysis::kFunction, text);
}

// The coordinate system of the input page with the plot's steps; a field that does not
// evaluate keeps the value the plot has in force (MathError set).
plot::RangeRecord ReadCoordinates(tk::Notebook& notebook, plot::PlotView& plot) {
  plot::RangeRecord current;
  plot.GetCoordinates(current);
  plot::RangeRecord coords = FieldRange(notebook, input::kCoordinates, 4, current);
  coords.stepx = current.stepx;
  coords.stepy = current.stepy;
  return coords;
}

// A system without width or height has no picture: nothing could be drawn in it.
bool IsEmpty(const plot::RangeRecord& coords) {
  return coords.minx == coords.maxx || coords.miny == coords.maxy;
}

// The four ranges of the input page into the plot; a field that does not evaluate keeps the
// value the plot has in force (MathError set).
void ApplyRanges(tk::Notebook& notebook, plot::PlotView& plot, const plot::RangeRecord& coords) {
  plot::RangeRecord current;
  plot.GetCoordinates(current);
  if (!(coords == current)) plot.SetCoordinates(coords);
  plot::RangeRecord marks, labels, drawing;
  plot.GetMarksRange(marks);
  plot.GetLabelsRange(labels);
  plot.GetDrawRange(drawing);
  plot.SetMarksRange(FieldRange(notebook, input::kMarks, 6, marks));
  plot.SetLabelsRange(FieldRange(notebook, input::kLabels, 6, labels));
  plot.SetDrawRange(FieldRange(notebook, input::kDrawing, 5, drawing));
}

// k, l and m from their von, bis and Step fields; a failing field keeps the plot's value.
void ApplyFamilies(tk::Notebook& notebook, plot::PlotView& plot) {
  const std::array<Real6, 9>& family = plot.Family();
  std::array<Real6, 9> values = family;
  for (std::size_t n = 0; n < values.size(); ++n) {
    values[n] = FieldValue(notebook, page::kInput,
                           static_cast<std::uint16_t>(input::kFamilyFields + n), family[n]);
  }
  for (int constant = 1; constant <= 3; ++constant) {
    const auto first = static_cast<std::size_t>(3 * (constant - 1));
    plot.SetFamilyRange(constant, values[first], values[first + 1], values[first + 2]);
  }
}

// MathError's state, cleared: the dialog and the drawing judge their own errors, a field's
// error is shown after them.
bool TakeError() {
  const bool was = MathError;
  MathError = false;
  return was;
}

}  // namespace

void OnDrawGraph(MainApplication& app) {
  const bool newPicture = tk::Event().Command == input::kNewPicture;
  tk::Event().DrawNow = false;
  plot::PlotView& plot = app.Plot();
  // Refused before anything changes, the picture and the compiled curves included.
  const plot::RangeRecord coords = ReadCoordinates(app.Notebook(), plot);
  bool fieldError = TakeError();
  if (IsEmpty(coords)) {
    app.ReleasePressed();
    MathError = true;
    return;
  }
  if (newPicture) plot.NewPicture();
  const auto text = CompileFunction(app);
  app.ReleasePressed();
  if (!text) return;
  ApplyRanges(app.Notebook(), plot, coords);
  fieldError = TakeError() || fieldError;
  RunDialog(app, app.WhichFunctionDialog());
  AddToHistories(app, *text);
  if (plot::WhichFunction == which::kCancelled) {
    plot::WhichFunction = 1;
    MathError = fieldError;
    return;
  }
  app.Notebook().ShowPage(page::kGraph);
  if (!plot.FamiliesOff()) ApplyFamilies(app.Notebook(), plot);
  fieldError = TakeError() || fieldError;
  plot.DrawInGraphColour(*text, plot::WhichFunction);
  MathError = MathError || fieldError;
}

void OnCompileFunction(MainApplication& app) {
  tk::Event().DrawNow = false;
  if (const auto text = CompileFunction(app)) AddToHistories(app, *text);
  tk::Event().DrawNow = true;
}

}  // namespace vdx::app
