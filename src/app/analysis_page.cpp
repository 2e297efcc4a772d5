/*
 * Builds the analysis page of the notebook and answers its commands. The builders, the start
 * values and the handlers share no pointers to controls: they find each one by page and command
 * number, so the analysis constants tie them together and the page must be built before its fields
 * are filled or read. A handler reads the fields into an AnalysisRequest, has the plot or output
 * code calculate, and then writes the results into the list, the check boxes or the result fields.
 * The global formula::MathError carries a refusal from reading the settings to the handler, which
 * then leaves the old results in place.
 */
#include "app/analysis_page.h"

#include <array>
#include <memory>

#include "app/main_application.h"
#include "app/page_commands.h"
#include "app/page_controls.h"
#include "formula/state.h"
#include "output/write_analysis.h"
#include "platform/keys.h"
#include "platform/services.h"
#include "plot/analysis.h"
#include "plot/input_conversion.h"
#include "plot/report.h"
#include "toolkit/combo_box.h"
#include "toolkit/input.h"
#include "toolkit/list_box.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {

constexpr int kFieldWidth = 30;
// The function's text is read back into a formula::Text255, and its fields get the same size.
constexpr int kTextWidth = 255;

// The two derivative lines are there for display: OnAnalysisFunction fills them when the chosen
// function is one the plot knows.
void AddFunctionLines(const PageFiller& add) {
  add(TitleLabel(250, 5, "ANALYSE", 4));
  add(std::make_unique<tk::ComboBox>(70, 40, 610, 0, analysis::kFunction, kTextWidth, nullptr));
  add(InputLine(70, 60, 610, analysis::kFirstDerivative, kTextWidth, true));
  add(InputLine(70, 80, 610, analysis::kSecondDerivative, kTextWidth, true));
  add(TextLabel(5, 43, "f(x)  ="));
  add(TextLabel(5, 63, "f'(x) ="));
  add(TextLabel(5, 83, "f''(x)="));
}

void AddSettings(const PageFiller& add) {
  // The rows lie at y 140, 160 and 180 and take the commands kFrom, kFrom + 1 and kFrom + 2. These
  // must stay the from, to and step fields in this order, or the labels below and the start values
  // would belong to the wrong lines.
  for (int n = 0; n < 3; ++n)
    add(InputLine(70, 140 + 20 * n, 150, static_cast<std::uint16_t>(analysis::kFrom + n),
                  kFieldWidth));
  add(Sunken(5, 120, 160, 200));
  add(TextLabel(35, 125, "Einstellungen", kCaptionColour));
  add(TextLabel(15, 143, "von :"));
  add(TextLabel(15, 163, "bis :"));
  add(TextLabel(15, 183, "step:"));
}

void AddResults(const PageFiller& add) {
  add(std::make_unique<tk::ListBox>(190, 140, 600, 300, analysis::kResults, false, false,
                                    tk::bars::kVertical, 0, nullptr));
  add(Sunken(175, 120, 610, 310));
  add(TextLabel(335, 125, "ERGEBNIS", kCaptionColour));
  constexpr std::array<std::pair<char, const char*>, 6> kButtons = {{{'N', "{N}ullstellen"},
                                                                     {'W', "{W}ertetabelle"},
                                                                     {'T', "Ex{t}remwerte"},
                                                                     {'D', "Wen{d}epunkte"},
                                                                     {'M', "{M}onotonie"},
                                                                     {'I', "{I}ntegrale/Symetr."}}};
  // Button n sends kZeros + n, so the first lies at y 210 with kZeros and the last at y 310 with
  // kZeros + 5. OnListAnalysis casts such a command straight to a plot::AnalysisKind, so the order
  // of this table, the command numbers and the values of the enumeration must change together.
  for (int n = 0; n < 6; ++n) {
    const auto& [letter, text] = kButtons[static_cast<std::size_t>(n)];
    const int y = 210 + 20 * n;
    add(PushButton(5, y, 160, y + 15, letter, static_cast<std::uint16_t>(analysis::kZeros + n),
                   text));
  }
  // The four result fields run on from kArea. Their order is fixed in three places: these
  // commands, the names below and the results array in OnIntegrals.
  for (int n = 0; n < 4; ++n)
    add(InputLine(330, 330 + 20 * n, 600, static_cast<std::uint16_t>(analysis::kArea + n),
                  kFieldWidth));
  constexpr std::array<const char*, 4> kNames = {
      "Flächenintegral :", "Rotationsvolumen:", "Mantelfläche    :", "Bögenlänge      :"};
  for (int n = 0; n < 4; ++n)
    add(TextLabel(190, 333 + 20 * n, kNames[static_cast<std::size_t>(n)]));
  add(Check(5, 330, 0, analysis::kPointSymmetry, "Ursprungspunktsym."));
  add(Check(5, 350, 0, analysis::kAxisSymmetry, "Y-Achsensymetrie"));
}

void AddSelection(const PageFiller& add) {
  add(Sunken(5, 370, 160, 410));
  add(TextLabel(15, 375, "Diskussion um..", kCaptionColour));
  // The radio buttons form a chain in which each owns the one after it, so it is built from the
  // back: f'' ends it with nullptr, f' takes f'', and f, made last, becomes the head that the
  // group receives.
  auto radios = tk::NewRadio(95, 390, platform::key::kAlt1 + 2, analysis::kOfSecondDerivative, 1,
                             "f''", nullptr);
  radios = tk::NewRadio(55, 390, platform::key::kAlt1 + 1, analysis::kOfFirstDerivative, 1, "f'",
                        std::move(radios));
  radios =
      tk::NewRadio(15, 390, platform::key::kAlt1, analysis::kOfFunction, 1, "f", std::move(radios));
  add(std::make_unique<tk::RadioGroup>(analysis::kSelection, std::move(radios)));
}

}  // namespace

void BuildAnalysisPage(tk::Notebook& notebook) {
  const PageFiller add(notebook, page::kAnalysis);
  AddFunctionLines(add);
  AddSettings(add);
  AddResults(add);
  AddSelection(add);
}

void SetAnalysisStartValues(tk::Notebook& notebook) {
  SetFieldText(notebook, page::kAnalysis, analysis::kFrom, "-10");
  SetFieldText(notebook, page::kAnalysis, analysis::kTo, "10");
  SetFieldText(notebook, page::kAnalysis, analysis::kStep, "0.1");
  // The group's value is the command of the chosen button, not its index; ReadAnalysisPage does
  // the subtraction.
  notebook.SetDataOfPage(page::kAnalysis, analysis::kSelection, analysis::kOfFunction);
}

// Turns the function, derivative and result fields into ones that only show text. It looks up
// controls that already exist, so it has to follow BuildAnalysisPage; without the page it does
// nothing.
void SetAnalysisFieldKinds(tk::Application& app, tk::Notebook& notebook) {
  tk::NotebookPage* analysisPage = notebook.FindPage(page::kAnalysis);
  if (!analysisPage) return;
  const auto shownOnly = [&](std::uint16_t first, std::uint16_t last) {
    app.SetKindRange(*analysisPage, first, last, tk::kStatic);
    // The counter is wider than the 16-bit commands, so the loop would still end if last were the
    // largest of them.
    for (unsigned command = first; command <= last; ++command) {
      auto* line = dynamic_cast<tk::Editor*>(
          analysisPage->FindByCommand(static_cast<std::uint16_t>(command)));
      // The cast gives null for a command without a control or with one that is no editor. The
      // toggle is applied only while the line is editable, so a line already closed is not opened
      // again by a second call.
      if (line && line->Editable) line->ToggleEditable();
    }
  };
  shownOnly(analysis::kFunction, analysis::kSecondDerivative);
  shownOnly(analysis::kArea, analysis::kArcLength);
}

namespace {

constexpr int kResultWidth = 12;
constexpr int kResultDecimals = 6;
constexpr int kAfterAnalysisMs = 50;

// The settings of the page for an analysis; a function the plot has not compiled (the
// history keeps the texts a new picture forgot) sets MathError, as its analysis would find
// nothing at all, and so does a request the analysis refuses: an empty list would read as
// "nothing found".
plot::AnalysisRequest ReadSettings(MainApplication& app, plot::AnalysisKind kind) {
  // MathError is only set here and not cleared, so an error raised earlier stops the handler as
  // well.
  plot::AnalysisRequest request = ReadAnalysisPage(app.Notebook());
  // The kind has to be in place before AnalysisRefused judges the request.
  request.Kind = kind;
  if (app.Plot().Curves().FindFunction(request.FunctionText, plot::kSelectF) < 0 ||
      plot::AnalysisRefused(request))
    formula::MathError = true;
  return request;
}

}  // namespace

plot::AnalysisRequest ReadAnalysisPage(tk::Notebook& notebook) {
  tk::DataRecord chosen;
  notebook.GetDataOfPage(page::kAnalysis, analysis::kSelection, chosen);
  const auto* item = std::get_if<std::uint16_t>(&chosen);
  // The commands of the radio buttons count on from kSelection, and the difference is the
  // selection the plot code expects. If the group delivers no number, the function itself is
  // taken.
  const int selection = item ? *item - analysis::kSelection : plot::kSelectF;
  const auto text = [&](std::uint16_t command) {
    return FieldText(notebook, page::kAnalysis, command);
  };
  return plot::ReadAnalysisSettings(text(analysis::kFrom), text(analysis::kTo),
                                    text(analysis::kStep),
                                    formula::Text255(text(analysis::kFunction)), selection);
}

// Copies the derivative texts the curve set already holds for the chosen function; nothing is
// derived here. For a text the plot does not know, both lines keep what they show.
void OnAnalysisFunction(MainApplication& app) {
  tk::Notebook& notebook = app.Notebook();
  const formula::Text255 chosen(FieldText(notebook, page::kAnalysis, analysis::kFunction));
  const plot::CurveSet& curves = app.Plot().Curves();
  if (curves.FindFunction(chosen, plot::kSelectF) < 0) return;
  SetFieldText(notebook, page::kAnalysis, analysis::kFirstDerivative,
               curves.CurveText(chosen, plot::kSelectF1).view());
  SetFieldText(notebook, page::kAnalysis, analysis::kSecondDerivative,
               curves.CurveText(chosen, plot::kSelectF2).view());
}

void OnAnalysisField(MainApplication& app) {
  // The field is the one whose command the current event carries, so a single handler can serve
  // several input lines.
  ValidateField(app.Notebook(), page::kAnalysis, tk::Event().Command, true);
}

// Errors inside the analysis are not reported: the list shows what was found. An analysis
// that needs a formula that did not compile is refused with the error box, the list kept.
void OnListAnalysis(MainApplication& app) {
  tk::Event().DrawNow = false;
  const plot::AnalysisRequest request =
      ReadSettings(app, static_cast<plot::AnalysisKind>(tk::Event().Command));
  // This refusal uses the same flag as those of ReadSettings, so one test below covers them all.
  if (plot::ReadsAFailedFormula(app.Plot().Curves(), request)) formula::MathError = true;
  if (formula::MathError) {
    app.ShowInputError();
  } else if (auto* list =
                 FindOnPage<tk::ListBox>(app.Notebook(), page::kAnalysis, analysis::kResults)) {
    // The wait box goes away and the window becomes active again before the list is drawn, so the
    // drawing comes last. The pointer stays hidden until the end of this block.
    app.ShowWaitBox();
    output::WriteAnalysisToList(app.Plot().Curves(), request, *list);
    app.HideWaitBox();
    app.ActivateWindow();
    tk::PointerHidden hidden;
    list->Draw();
  }
  // The flag is global, so it is cleared on each path: neither a refusal already shown nor an
  // error inside the analysis may reach the next command.
  formula::MathError = false;
  tk::Event().MouseButtons = 0;
  platform::WaitMs(kAfterAnalysisMs);
}

void OnIntegrals(MainApplication& app) {
  const plot::AnalysisRequest r = ReadSettings(app, plot::AnalysisKind::kSymmetryAndIntegrals);
  // Returns before the wait box appears, with the fields and check boxes unchanged and MathError
  // still set.
  if (formula::MathError) return;
  const plot::CurveSet& curves = app.Plot().Curves();
  app.ShowWaitBox();
  // The symmetry test works from the upper end and the step alone, while the integrals below use
  // the whole range from From to To.
  const plot::SymmetryAnswers symmetry = plot::TestSymmetry(curves, plot::SymmetrySampleCount(r.To),
                                                            r.Step, r.FunctionText, r.Selection);
  const plot::IntegralValues values =
      plot::Integrals(curves, r.From, r.To, r.Step, r.FunctionText, r.Selection);
  app.HideWaitBox();
  app.ActivateWindow();
  tk::Notebook& notebook = app.Notebook();
  SetBoxChecked(notebook, page::kAnalysis, analysis::kPointSymmetry, symmetry.Point);
  SetBoxChecked(notebook, page::kAnalysis, analysis::kAxisSymmetry, symmetry.Axis);
  // Entry n goes to the field kArea + n: 0 is the area, 1 the volume, 2 the surface and 3 the arc
  // length, as the labels on the page name them.
  const std::array<formula::Real6, 4> results = {values.Area, values.Volume, values.Surface,
                                                 values.ArcLength};
  for (std::size_t n = 0; n < results.size(); ++n) {
    SetFieldText(notebook, page::kAnalysis, static_cast<std::uint16_t>(analysis::kArea + n),
                 plot::FixedText(results[n], kResultWidth, kResultDecimals).view());
  }
}

}  // namespace vdx::app
