// The plot command: the graph page's picture of a function, saved as a PNG or PCX picture,
// printed into a file, or kept as a data file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/page_controls.h"
#include "formula/state.h"
#include "main/calc_commands.h"
#include "main/calc_support.h"
#include "output/hardcopy.h"
#include "output/own_files.h"
#include "output/pcx.h"
#include "output/printer_settings.h"
#include "output/worksheet.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/graphics_device.h"
#include "platform/png.h"
#include "platform/printer.h"
#include "plot/curve_choice.h"
#include "plot/plot_view.h"
#include "toolkit/application.h"
#include "toolkit/notebook.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/window.h"

namespace vdx::calc::detail {

namespace f = vdx::formula;
namespace p = vdx::plot;
namespace tk = vdx::toolkit;

namespace {

constexpr std::string_view kNoDataFile = "Datei nicht lesbar oder keine Datendatei: ";
constexpr std::string_view kCannotWrite = "Datei nicht schreibbar: ";

const std::map<std::string, int> kKinds = {{"f", 1},     {"f1", 2},     {"f2", 3},
                                           {"int-f", 4}, {"int-f1", 5}, {"int-f2", 6}};
const std::map<std::string, int> kConstants = {{"k", 1}, {"l", 2}, {"m", 3}};

// A value list "A,B,...": nullopt for the wrong count; a value the engine rejects is
// reported through rejected.
std::optional<std::vector<f::Real6>> Values(const std::string& text, std::size_t count,
                                            bool& rejected) {
  const std::vector<std::string> parts = SplitAtCommas(text);
  if (parts.size() != count) return std::nullopt;
  std::vector<f::Real6> values;
  for (const std::string& part : parts) {
    const auto v = ReadValue(part);
    if (!v) rejected = true;
    values.push_back(v.value_or(f::Real6()));
  }
  return values;
}

// A colour number 0 to 15; nullopt for anything else.
std::optional<int> ReadColour(const std::string& text) {
  const auto v = ReadValue(text);
  const double c = v ? v->Value() : -1;
  if (c < 0 || c > 15 || c != std::floor(c)) return std::nullopt;
  return static_cast<int>(c);
}

// The plot view's settings from the options; nullopt with the exit code in code otherwise.
struct PlotSettings {
  int kind = 1;
  f::Real6 point_x, point_y;
  std::optional<p::RangeRecord> coords;
  std::vector<std::pair<int, std::vector<f::Real6>>> families;
  std::optional<int> colour;
  // The printer type of the hardcopy asked for; 0 for none.
  int printer = 0;
  std::uint16_t resolution = output::Printer().Resolution;
  f::Real6 stretch_x = output::Printer().StretchX;
  f::Real6 stretch_y = output::Printer().StretchY;
  // The sweep at its finest step, as a printed page can show it.
  bool print_density = false;
};

constexpr std::uint16_t kResolutions[] = {75, 100, 150, 300};

bool ReadPrinterOptions(const Arguments& a, PlotSettings& s, bool& rejected) {
  if (const auto type = a.Option("print")) {
    const auto it = PrinterLanguages().find(*type);
    if (it == PrinterLanguages().end() || !(a.Option("out") || a.Option("pdf"))) return false;
    s.printer = static_cast<int>(it->second) + 1;
  } else if (a.Option("out") || a.Option("pdf") || a.Option("resolution") || a.Option("stretch")) {
    return false;
  }
  if (const auto resolution = a.Option("resolution")) {
    const auto v = ReadValue(*resolution);
    const auto known =
        std::find(std::begin(kResolutions), std::end(kResolutions), v ? v->Value() : 0.0);
    if (known == std::end(kResolutions)) return false;
    s.resolution = *known;
  }
  if (const auto stretch = a.Option("stretch")) {
    const auto v = Values(*stretch, 2, rejected);
    if (!v || !output::StretchAllowed((*v)[0]) || !output::StretchAllowed((*v)[1])) return false;
    s.stretch_x = (*v)[0];
    s.stretch_y = (*v)[1];
  }
  return true;
}

std::optional<PlotSettings> ReadSettings(const Arguments& a, int& code) {
  PlotSettings s;
  bool rejected = false;
  code = kUsage;
  if (const auto kind = a.Option("kind")) {
    const auto it = kKinds.find(*kind);
    if (it == kKinds.end()) return std::nullopt;
    s.kind = it->second;
  }
  if (const auto point = a.Option("point")) {
    const auto v = Values(*point, 2, rejected);
    if (!v) return std::nullopt;
    s.point_x = (*v)[0];
    s.point_y = (*v)[1];
  }
  if (const auto coords = a.Option("coords")) {
    const auto v = Values(*coords, 4, rejected);
    if (!v) return std::nullopt;
    s.coords = p::RangeRecord{(*v)[0], (*v)[1], (*v)[2], (*v)[3], 1.0, 1.0};
  }
  const auto [begin, end] = a.options.equal_range("family");
  for (auto it = begin; it != end; ++it) {
    const std::string& d = it->second;
    const std::size_t eq = d.find('=');
    const auto constant = kConstants.find(d.substr(0, eq));
    if (eq == std::string::npos || constant == kConstants.end()) return std::nullopt;
    const auto v = Values(d.substr(eq + 1), 3, rejected);
    if (!v) return std::nullopt;
    s.families.emplace_back(constant->second, *v);
  }
  if (const auto colour = a.Option("colour")) {
    s.colour = ReadColour(*colour);
    if (!s.colour) return std::nullopt;
  }
  if (!ReadPrinterOptions(a, s, rejected)) return std::nullopt;
  code = kRejected;
  if (rejected) return std::nullopt;
  return s;
}

// The main window with its notebook on the graph page, the plot view in its place.
struct GraphPage {
  std::unique_ptr<tk::Application> app = std::make_unique<tk::Application>();
  tk::DocumentWindow* window = nullptr;
  p::PlotView* plot = nullptr;

  // The program's window with only the plot view on its graph page; a loaded graph in the
  // view's place as the program loads one.
  explicit GraphPage(std::unique_ptr<p::PlotView> loaded) {
    auto notebook = app::MakeNotebook();
    plot = &app::InsertPlotView(*notebook);
    p::PlotView* placed = loaded.get();
    if (app::PutInPlace(*plot, std::move(loaded))) {
      plot = placed;
      // The drawing step and the joined points as the input page starts.
      if (!plot->OptimalStep()) plot->ToggleOptimalStep();
      plot->SetDrawRange(plot->DrawRange());
      plot->SetConnectPoints(true);
    }
    notebook->ShowPage(app::page::kGraph);
    window = &app::InsertMainWindow(*app, std::move(notebook));
  }

  // Where the plot view stands on the screen: the hardcopy and the picture take it whole.
  p::ScreenRect ViewOnScreen() const {
    window->UseClient();
    return plot->BoundsOnScreen();
  }
};

// False when the coordinate system is empty (the view would keep its old one).
bool Configure(p::PlotView& plot, const PlotSettings& s) {
  if (s.coords) {
    p::RangeRecord r = *s.coords;
    plot.OrderRange(r);
    if (r.minx == r.maxx || r.miny == r.maxy) return false;
    plot.SetCoordinates(r);
    plot.SetMarksRange(r);
    plot.SetLabelsRange(r);
    plot.SetDrawRange(r);
  }
  if (s.print_density) {
    if (plot.OptimalStep()) plot.ToggleOptimalStep();
    p::RangeRecord r;
    plot.GetDrawRange(r);
    r.stepx = f::Real6(1.0) / (plot.ScaleX() * f::Real6(p::PlotView::kStepsPerColumn));
    plot.SetDrawRange(r);
  }
  for (const auto& [constant, v] : s.families) plot.SetFamilyRange(constant, v[0], v[1], v[2]);
  if (!s.families.empty()) plot.ToggleFamiliesOff();
  if (s.colour) plot.SetGraphColour(*s.colour);
  p::IntegralPointX = s.point_x;
  p::IntegralPointY = s.point_y;
  p::WhichFunction = s.kind;
  return true;
}

// The page as the graph page shows it before a curve is drawn: the settings, the view
// repainted, the grid and labels asked for; false when the settings are rejected.
bool PreparePage(GraphPage& page, const Arguments& a, const PlotSettings& s) {
  p::PlotView& plot = *page.plot;
  if (!Configure(plot, s)) return false;
  page.app->RedrawAll();
  page.window->UseClient();
  if (a.Switch("grid")) plot.DrawGrid(true);
  if (a.Switch("labels")) {
    plot.ToggleLabels();
    plot.DrawLabels();
  }
  return true;
}

// Draws the page as the graph page shows it after "G{r}aph zeichnen": a loaded graph's
// functions, then the one given; false when the function or the settings are rejected,
// or the curve asked for did not compile (a derivative longer than 255 characters).
bool DrawPage(GraphPage& page, const Arguments& a, const PlotSettings& s) {
  p::PlotView& plot = *page.plot;
  if (!PreparePage(page, a, s)) return false;
  // A loaded curve keeps the colour the file gives it; only the function given takes the
  // graph colour.
  const std::vector<f::Text255> loaded = plot.Curves().FunctionTexts();
  f::MathError = false;
  plot.DrawFunctions(std::vector<f::Text255>(loaded.rbegin(), loaded.rend()), s.kind);
  plot.DrawPoints();
  const bool loaded_drawn = !f::MathError;
  if (a.positional.empty()) return loaded_drawn;
  f::Text255 text = FromUser(a.positional[0]);
  f::MathError = false;
  if (!plot.AddFunction(text)) return false;
  plot.DrawInGraphColour(text, s.kind);
  return loaded_drawn && !f::MathError;
}

// The byte stream the printer receives for "Drucke {B}ild", saved as the raw file (or
// written into the device) the user named, and as the PDF the printer prints from it.
bool PrintTo(const GraphPage& page, const PlotSettings& s, const std::optional<std::string>& raw,
             const std::optional<std::string>& pdf) {
  const auto job = std::make_shared<std::vector<std::uint8_t>>();
  const platform::SpoolTarget before = platform::GetSpoolTarget(1);
  platform::SetSpoolTarget(1, {{}, {}, job});
  output::PrinterPort() = "LPT1";
  const p::ScreenRect r = page.ViewOnScreen();
  const output::HardcopyResult result = output::HardcopyOfType(
      s.printer, s.resolution, s.stretch_x, s.stretch_y, r.x1, r.y1, r.x2, r.y2, "");
  platform::SetSpoolTarget(1, before);
  if (result != output::HardcopyResult::Printed) return false;
  bool unread = false;
  const std::string_view bytes(reinterpret_cast<const char*>(job->data()), job->size());
  return (!raw || platform::ReplaceFile(*raw, *job)) &&
         (!pdf || WritePrintedPdf(bytes, static_cast<platform::PrinterLanguage>(s.printer - 1),
                                  *pdf, unread));
}

// Every output the options ask for; the name of the first that failed, or nullopt.
std::optional<std::string> WriteOutputs(const GraphPage& page, const Arguments& a,
                                        const PlotSettings& s) {
  if (const auto png = a.Option("png"); png && !platform::WritePagePng(platform::Device(), 0, *png))
    return *png;
  if (const auto pcx = a.Option("pcx")) {
    const p::ScreenRect r = page.ViewOnScreen();
    if (!output::WritePcx(*pcx, r.x1, r.y1, r.x2, r.y2)) return *pcx;
  }
  if (s.printer != 0 && !PrintTo(page, s, a.Option("out"), a.Option("pdf")))
    return a.Option("out").value_or(a.Option("pdf").value_or(""));
  if (const auto data = a.Option("save-data"); data && !output::WriteDataFile(*data, *page.plot))
    return *data;
  return std::nullopt;
}

bool AsksForOutput(const Arguments& a) {
  return a.Option("png") || a.Option("pcx") || a.Option("print") || a.Option("save-data");
}

}  // namespace

int Plot(const Arguments& a, const Io& io) {
  int code = kOk;
  const auto settings = ReadSettings(a, code);
  const bool has_function = a.positional.size() == 1;
  const auto data = a.Option("load-data");
  if (a.positional.size() > 1 || !(has_function || data) || !AsksForOutput(a) ||
      (!settings && code == kUsage))
    return io.Usage();
  if (!settings) return io.Rejected();
  p::ResetCurveChoice();
  output::ResetPrinterSettings();
  if (!tk::StartToolkit("")) {
    io.err << "cannot open the graphics device: " << platform::Device().OpenError() << '\n';
    return kRejected;
  }
  p::RegisterPlotColours();
  std::unique_ptr<p::PlotView> loaded;
  if (data && !(loaded = output::ReadDataFile(*data))) {
    tk::StopToolkit(std::make_unique<tk::Application>());
    return io.FileError(kNoDataFile, *data);
  }
  GraphPage page(std::move(loaded));
  const bool drawn = DrawPage(page, a, *settings);
  const bool whole = !page.plot->WorkExhausted();
  const auto failed = drawn && whole ? WriteOutputs(page, a, *settings) : std::nullopt;
  tk::StopToolkit(std::move(page.app));
  if (!drawn) return io.Rejected();
  if (!whole) {
    io.err << p::kWorkExhaustedText << '\n';
    return kRejected;
  }
  if (failed) return io.FileError(kCannotWrite, *failed);
  return kOk;
}

namespace {

// A curve of the worksheet: its kind (1 f to 6 the integral of f'') and its colour.
struct SheetCurve {
  int kind;
  int colour;
};

// The colours a pupil gives the curves drawn one after another: yellow, light red, light
// green, then light cyan, light magenta, light blue.
constexpr int kSheetColours[] = {14, 12, 10, 11, 13, 9};

// The curves of --kind (repeated or a list; f, f' and f'' when not given) in the colours of
// --colour (one for all, or one a curve); nullopt when the options are wrong.
std::optional<std::vector<SheetCurve>> SheetCurves(const Arguments& a) {
  std::vector<SheetCurve> curves;
  const auto [begin, end] = a.options.equal_range("kind");
  for (auto it = begin; it != end; ++it) {
    for (const std::string& name : SplitAtCommas(it->second)) {
      const auto kind = kKinds.find(name);
      if (kind == kKinds.end() || curves.size() == std::size(kSheetColours)) return std::nullopt;
      curves.push_back({kind->second, 0});
    }
  }
  if (curves.empty()) curves = {{1, 0}, {2, 0}, {3, 0}};
  std::vector<std::string> colours;
  if (const auto given = a.Option("colour")) colours = SplitAtCommas(*given);
  if (colours.size() > 1 && colours.size() != curves.size()) return std::nullopt;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    curves[i].colour = kSheetColours[i];
    if (colours.empty()) continue;
    const auto colour = ReadColour(colours[colours.size() == 1 ? 0 : i]);
    if (!colour) return std::nullopt;
    curves[i].colour = *colour;
  }
  return curves;
}

// The function's curves drawn as a pupil draws them one after another, the graph colour
// turned to each curve's colour before "G{r}aph zeichnen"; false when a curve did not
// compile.
bool DrawCurvesOf(p::PlotView& plot, const f::Text255& text,
                  const std::vector<SheetCurve>& curves) {
  for (const SheetCurve& curve : curves) {
    plot.SetGraphColour(curve.colour);
    f::MathError = false;
    plot.DrawInGraphColour(text, curve.kind);
    if (f::MathError) return false;
  }
  return true;
}

// What the worksheet's graph shows: the function discussed, its curves, the lesson loaded.
struct SheetGraph {
  PlotSettings settings;
  std::vector<SheetCurve> curves;
  std::string function;  // as the user typed it
  const p::PlotView* lesson = nullptr;
};

// The function discussed in the curves' colours after a lesson's other functions in their
// saved colours and its points; false as DrawPage.
bool DrawSheet(GraphPage& page, const Arguments& a, const SheetGraph& sheet) {
  p::PlotView& plot = *page.plot;
  if (!PreparePage(page, a, sheet.settings)) return false;
  const std::vector<f::Text255> loaded = plot.Curves().FunctionTexts();
  f::Text255 function = FromUser(sheet.function);
  f::MathError = false;
  if (!plot.AddFunction(function)) return false;
  for (auto text = loaded.rbegin(); text != loaded.rend(); ++text) {
    if (*text == function) continue;
    for (const SheetCurve& curve : sheet.curves) plot.DrawFunction(*text, curve.kind);
  }
  plot.DrawPoints();
  return !f::MathError && DrawCurvesOf(plot, function, sheet.curves);
}

// The graph drawn as the graph page draws it, at print density, kept as paths; nullopt
// when it was refused, the user told why.
std::optional<output::GraphDrawing> DrawnGraph(const Arguments& a, SheetGraph sheet, const Io& io) {
  sheet.settings.print_density = true;
  p::ResetCurveChoice();
  output::ResetPrinterSettings();
  if (!tk::StartToolkit("")) {
    io.err << "cannot open the graphics device: " << platform::Device().OpenError() << '\n';
    return std::nullopt;
  }
  p::RegisterPlotColours();
  auto view = sheet.lesson ? output::RecordingPlotView::Copy(*sheet.lesson)
                           : std::make_unique<output::RecordingPlotView>(
                                 10, 10, 600, 400, p::PlotView::kCommand, -10.0, -10.0, 10.0, 10.0);
  const output::RecordingPlotView* recorder = view.get();
  GraphPage page(std::move(view));
  const bool drawn = DrawSheet(page, a, sheet);
  const bool whole = !page.plot->WorkExhausted();
  output::GraphDrawing graph = recorder->Drawing();
  tk::StopToolkit(std::move(page.app));
  if (!drawn) io.Rejected();
  if (drawn && !whole) io.err << p::kWorkExhaustedText << '\n';
  if (!drawn || !whole) return std::nullopt;
  return graph;
}

bool SaveText(const std::string& file, const std::string& text) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  return platform::ReplaceFile(file, bytes);
}

}  // namespace

// One A4 page to hand out: the function, the graph as a vector drawing and the curve
// discussion under it (the report's sections but the value table); --svg writes the graph
// alone. With --load-data the graph is a saved lesson's, and its newest function is the
// one discussed unless a text is given.
int Worksheet(const Arguments& a, const Io& io) {
  const auto out = a.Option("out");
  const auto data = a.Option("load-data");
  const auto curves = SheetCurves(a);
  Arguments plotArguments = a;
  for (const char* name : {"out", "svg", "kind", "colour", "load-data"})
    plotArguments.options.erase(name);
  int code = kOk;
  const auto settings = ReadSettings(plotArguments, code);
  if (!out || !curves || (!settings && code == kUsage) || a.positional.size() > 1 ||
      (a.positional.empty() && !data))
    return io.Usage();
  std::unique_ptr<p::PlotView> lesson;
  if (data && !(lesson = output::ReadDataFile(*data))) return io.FileError(kNoDataFile, *data);
  Arguments discussed = a;
  if (discussed.positional.empty()) {
    const auto& texts = lesson->Curves().FunctionTexts();
    if (texts.empty()) return io.Rejected();
    discussed.positional = {platform::Cp437ToUtf8(texts.front().view())};
  }
  const auto discussion = Discuss(discussed, false, code);
  if (!discussion) return code == kUsage ? io.Usage() : io.Rejected();
  if (!settings) return io.Rejected();
  const auto graph = DrawnGraph(a, {*settings, *curves, discussed.positional[0], lesson.get()}, io);
  if (!graph) return kRejected;
  const auto pdf = output::WorksheetPdf(discussion->header, discussion->sections, *graph);
  if (!pdf || !platform::ReplaceFile(*out, *pdf)) return io.FileError(kCannotWrite, *out);
  if (const auto svg = a.Option("svg"); svg && !SaveText(*svg, output::GraphSvg(*graph)))
    return io.FileError(kCannotWrite, *svg);
  return discussion->failed ? io.Rejected() : kOk;
}

}  // namespace vdx::calc::detail
