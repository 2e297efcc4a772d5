// Writes well-formed files as a starting corpus: fuzz_seeds FOLDER makes FOLDER/files,
// FOLDER/stream, FOLDER/palette and FOLDER/icon.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "formula/formula.h"
#include "formula/state.h"
#include "output/own_files.h"
#include "plot/plot_view.h"
#include "toolkit/application.h"
#include "toolkit/editor.h"
#include "toolkit/icon_file.h"
#include "toolkit/notebook.h"
#include "toolkit/palette_file.h"
#include "toolkit/toolkit_state.h"
#include "toolkit/window.h"

namespace fs = std::filesystem;
namespace f = vdx::formula;
namespace o = vdx::output;
namespace p = vdx::plot;
namespace tk = vdx::toolkit;

namespace {

// An existing folder is no error to create_directories, so several seeds can go into "files" one
// after the other. Binary mode keeps the bytes as they were encoded.
void Write(const fs::path& folder, const std::string& name, const std::vector<std::uint8_t>& b) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::vector<std::uint8_t> Stored(const tk::Streamable& object) {
  tk::ObjectStream out;
  tk::WriteObject(out, &object);
  return out.Bytes();
}

// The third formula calls G, so G must be defined before this runs; main does so. MathError is
// cleared before each function so that an error from one text can't be taken for the next one's.
std::unique_ptr<p::PlotView> Graph() {
  auto view =
      std::make_unique<p::PlotView>(10, 10, 600, 400, p::PlotView::kCommand, -5.0, -3.0, 5.0, 3.0);
  for (const char* text : {"X^2-4", "K*SIN(L*X)+M", "G(X)/X"}) {
    f::Text255 t = text;
    f::MathError = false;
    view->AddFunction(t);
  }
  view->SetFamilyRange(1, -2.0, 2.0, 0.5);
  view->SetFamilyRange(2, 1.0, 3.0, 1.0);
  view->ToggleFamiliesOff();
  view->AppendPoint(1.0, 2.0);
  view->AppendPoint(-1.5, 0.5);
  return view;
}

// Each part is filled before it is moved into its parent, because the local pointer is empty
// afterwards. The editor goes to page 100, the number given to the first page.
std::unique_ptr<tk::Application> Application() {
  auto app = std::make_unique<tk::Application>();
  auto window = std::make_unique<tk::DocumentWindow>(0, 0, 639, 479, 11000, 0, 33, "Haupt", 0, 0);
  auto book = std::make_unique<tk::Notebook>(5, 10, 625, 450, 0, 1);
  book->AddPage("{E}ingabe", 0, 100);
  book->AddPage("{G}raph", 0, 102);
  auto editor = std::make_unique<tk::Editor>(10, 10, 300, 100, 0, 7, 4, 30, 3, 0);
  editor->SetTextZ("sin(x)");
  book->InsertIntoPage(std::move(editor), 100);
  window->Insert(std::move(book));
  app->InsertWindow(std::move(window));
  app->Codes->Add("Reset", "#27,E");
  return app;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !tk::StartToolkit("")) return 2;
  tk::RegisterToolkitTypes();
  p::RegisterPlotTypes();
  const fs::path folder = argv[1];
  // The state is reset before G is defined, so the seeds start from a known state.
  f::ResetFormulaState();
  f::MathError = false;
  f::DefineFunction("G", "X^3-1");
  Write(folder / "files", "functions.fun", o::EncodeFunctionFile());
  const auto graph = Graph();
  Write(folder / "files", "graph.dat", o::EncodeDataFile(*graph));
  tk::PrinterCodes codes;
  codes.Add("Fett", "#27,#40");
  Write(folder / "files", "codes.prn", o::EncodePrinterCodeFile(codes));
  // The same graph is stored once as a data file and once as an object stream, for two different
  // readers.
  Write(folder / "stream", "graph.dat", Stored(*graph));
  Write(folder / "stream", "application", Stored(*Application()));
  const auto palette = tk::EncodePaletteFile(tk::ColorScheme(), tk::RgbTable());
  Write(folder / "palette", "palette.dat", {palette.begin(), palette.end()});
  // The size holds the highest column and row, not the counts: {7, 3} stands for 8 by 4, hence 32
  // pixels.
  tk::IconImage icon{{7, 3}, std::vector<std::uint8_t>(32, 0)};
  // Pixels 0, 9, 18 and 27 become 4 and the rest 15, so both values stay within the 0 to 15 that a
  // decoded icon may hold.
  for (std::size_t i = 0; i < icon.pixels.size(); ++i) icon.pixels[i] = i % 9 == 0 ? 4 : 15;
  // EncodeIcon may refuse an image; then no icon seed is written.
  if (const auto bytes = tk::EncodeIcon(icon)) Write(folder / "icon", "small.ico", *bytes);
  return 0;
}
