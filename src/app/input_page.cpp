/*
 * Lays out the input page, gives its controls their start values and answers their commands.
 * Controls are addressed by command number, and the fields of each range column are numbered in
 * the same order, so one offset leads from a coordinate field to its counterpart under marks,
 * labels or drawing. A checked "Komplett.." box makes the four corner fields of its column follow
 * the coordinate system and takes them out of the focus order. The start values have to be set
 * before the field kinds, which are derived from the boxes.
 */
#include "app/input_page.h"

#include <array>
#include <cmath>
#include <string>

#include "app/main_application.h"
#include "app/page_commands.h"
#include "app/page_controls.h"
#include "formula/state.h"
#include "platform/services.h"
#include "plot/curve_choice.h"
#include "toolkit/combo_box.h"
#include "toolkit/scroll.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {

constexpr int kFieldWidth = 30;
constexpr int kFunctionWidth = 255;
constexpr char kLeftTriangle = 17;
constexpr char kRightTriangle = 16;
// Used for both the colour panel and the spin control's start value, so the two agree when the
// page first appears.
constexpr std::uint8_t kStartColour = 14;
constexpr int kColourPauseMs = 100;

// A column of range fields: count lines from (x1, 80) to x2, 20 pixels apart.
void RangeColumn(const PageFiller& add, int x1, int x2, std::uint16_t first, int count) {
  // Command numbers rise with the rows: in the marks column n = 2 is command 112 at y = 120, its
  // maxx.
  for (int n = 0; n < count; ++n)
    add(InputLine(x1, 80 + 20 * n, x2, static_cast<std::uint16_t>(first + n), kFieldWidth));
}

void AddRangeFrame(const PageFiller& add) {
  add(Sunken(5, 60, 610, 210));
  const std::array<const char*, 6> rows = {
      "minx =", "miny =", "maxx =", "maxy =", "stepx=", "stepy="};
  // Each caption lies 3 pixels below the top of its row's fields: row 2 has the text at 123 and
  // the fields at 120.
  for (std::size_t n = 0; n < rows.size(); ++n)
    add(TextLabel(15, 83 + 20 * static_cast<int>(n), rows[n]));
  add(TextLabel(70, 65, "Koordinatensystem", kCaptionColour));
  RangeColumn(add, 95, 195, input::kCoordinates, 4);
  add(TextLabel(220, 65, "Zeichnen von..", kCaptionColour));
  // Five fields, not six: this column ends with stepx and leaves the stepy row empty.
  RangeColumn(add, 220, 320, input::kDrawing, 5);
  add(TextLabel(355, 65, "Beschriftung", kCaptionColour));
  RangeColumn(add, 355, 455, input::kLabels, 6);
  add(TextLabel(480, 65, "Markierungen", kCaptionColour));
  RangeColumn(add, 480, 580, input::kMarks, 6);
}

void AddColourFrame(const PageFiller& add) {
  add(Sunken(5, 220, 160, 360));
  add(TextLabel(35, 225, "Graphenfarbe", kCaptionColour));
  add(std::make_unique<tk::SpinControl>(15, 245, 105, 245, 40, 60, input::kGraphColour, 0, 15, 1,
                                        kLeftTriangle, kRightTriangle));
  add(std::make_unique<tk::Panel>(55, 245, 105, 305, input::kColourPanel, 1, kStartColour));
  add(Check(12, 320, 'T', input::kOptimalStep, "Op{t}imal Step"));
  add(Check(12, 340, 'V', input::kConnectPoints, "Punkte {v}erbinden"));
}

void AddFamilyFrame(const PageFiller& add) {
  add(Sunken(165, 220, 480, 360));
  add(TextLabel(260, 225, "Scharkonstanten", kCaptionColour));
  add(TextLabel(240, 243, "von"));
  add(TextLabel(325, 243, "bis"));
  add(TextLabel(400, 243, "Step"));
  add(TextLabel(175, 263, "k :"));
  add(TextLabel(175, 283, "l :"));
  add(TextLabel(175, 303, "m :"));
  constexpr std::array<int, 3> kColumns = {220, 305, 390};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Row by row, three numbers to a constant: row 1, column 2 is 128 + 3 + 2 = 133, the Step of
      // l. SetInputStartValues relies on the nine numbers being consecutive.
      const auto command = static_cast<std::uint16_t>(input::kFamilyFields + 3 * row + column);
      const int x = kColumns[static_cast<std::size_t>(column)];
      add(InputLine(x, 260 + 20 * row, x + 70, command, kFieldWidth));
    }
  }
  add(Check(175, 320, 'F', input::kMultiColour, "Mehr{f}arbige Scharen"));
  add(Check(175, 340, 'S', input::kUseFamilies, "{S}charkonstanten benutzen"));
}

void AddCompleteFrame(const PageFiller& add) {
  add(Check(490, 260, 'M', input::kCompleteMarks, "{M}arkieren"));
  add(Check(490, 280, 'B', input::kCompleteLabels, "{B}eschrifen"));
  add(Check(490, 300, 'Z', input::kCompleteDrawing, "{Z}eichnen"));
  add(Sunken(485, 220, 610, 360));
  add(TextLabel(510, 225, "Komplett..", kCaptionColour));
}

// The first, the last field of the column that a "Komplett.." box governs.
struct Column {
  // The last governed field is not stored; the users of the table take first + 3, so the steps
  // behind the four corners stay independent of the box.
  std::uint16_t box, first;
  // How far the column's minx lies from the coordinate system's.
  int offset() const { return first - input::kCoordinates; }
};
// The one place that ties a box to its column. The start-up, the box handler and the copying of
// corners all go through it, so a further column needs just an entry here, provided its first four
// fields are minx, miny, maxx, maxy. The offsets are 4 for marks, 10 for labels and 16 for
// drawing.
constexpr std::array<Column, 3> kCompleteColumns = {{{input::kCompleteMarks, input::kMarks},
                                                     {input::kCompleteLabels, input::kLabels},
                                                     {input::kCompleteDrawing, input::kDrawing}}};

}  // namespace

void BuildInputPage(tk::Notebook& notebook) {
  const PageFiller add(notebook, page::kInput);
  add(TitleLabel(250, 5, "EINGABE", 4));
  add(TitleLabel(220, 370, "MERIDOSTA 1996", 6));
  add(std::make_unique<tk::ComboBox>(50, 40, 610, 0, input::kFunction, kFunctionWidth, nullptr));
  add(TextLabel(5, 43, "f(x)="));
  AddRangeFrame(add);
  AddColourFrame(add);
  AddFamilyFrame(add);
  AddCompleteFrame(add);
  add(PushButton(5, 406, 160, 421, 'X', input::kQuit, "Programm beenden"));
  add(PushButton(485, 388, 610, 403, 'R', input::kDrawGraph, "G{r}aph zeichnen"));
  add(PushButton(485, 406, 610, 421, 'N', input::kNewPicture, "{N}eues Bild"));
  add(PushButton(165, 406, 480, 421, 'C', input::kCompile, "Funktion {c}ompilieren"));
}

// Needs the controls of BuildInputPage, since it finds them by command number.
void SetInputStartValues(tk::Notebook& notebook) {
  const auto set = [&](std::uint16_t command, std::string_view text) {
    SetFieldText(notebook, page::kInput, command, text);
  };
  set(input::kFunction, "sin(x)");
  // Every range column starts as -10, -10, 10, 10 with steps 1.
  constexpr std::array<const char*, 6> kRange = {"-10", "-10", "10", "10", "1", "1"};
  // The count cuts the list short: 4 leaves out both steps for the coordinate system, 5 leaves out
  // stepy for drawing. A count above 6 would read past kRange.
  const auto range = [&](std::uint16_t first, int count) {
    for (int n = 0; n < count; ++n)
      set(static_cast<std::uint16_t>(first + n), kRange[static_cast<std::size_t>(n)]);
  };
  range(input::kCoordinates, 4);
  range(input::kMarks, 6);
  range(input::kLabels, 6);
  range(input::kDrawing, 5);
  for (int n = 0; n < 9; ++n) set(static_cast<std::uint16_t>(input::kFamilyFields + n), "0");
  for (std::uint16_t box : {input::kOptimalStep, input::kMultiColour, input::kConnectPoints,
                            input::kCompleteMarks, input::kCompleteLabels, input::kCompleteDrawing})
    SetBoxChecked(notebook, page::kInput, box, true);
  SetBoxChecked(notebook, page::kInput, input::kUseFamilies, false);
  // Passed as a double because that is the type OnGraphColour reads back from this control.
  notebook.SetDataOfPage(page::kInput, input::kGraphColour, double{kStartColour});
}

// Reads the boxes, so it must run after SetInputStartValues has checked them. For a checked marks
// box the fields 110 to 113 become static, while the steps 114 and 115 keep their kind.
void SetInputFieldKinds(tk::Application& app, tk::Notebook& notebook) {
  tk::NotebookPage* inputPage = notebook.FindPage(page::kInput);
  if (!inputPage) return;
  for (const Column& column : kCompleteColumns) {
    const std::uint8_t kind =
        BoxChecked(notebook, page::kInput, column.box) ? tk::kStatic : tk::kSelectable;
    app.SetKindRange(*inputPage, column.first, static_cast<std::uint16_t>(column.first + 3), kind);
  }
}

namespace {

std::uint16_t CommandNow() {
  return tk::Event().Command;
}

// Gives null for a command that is no "Komplett.." box; the pointer leads into the constant table
// and stays valid.
const Column* ColumnOfBox(std::uint16_t box) {
  for (const Column& column : kCompleteColumns)
    if (column.box == box) return &column;
  return nullptr;
}

}  // namespace

void OnCheckFunctionField(MainApplication& app) {
  ValidateField(app.Notebook(), page::kInput, input::kFunction, false);
}

void OnValidateField(MainApplication& app) {
  ValidateField(app.Notebook(), page::kInput, CommandNow(), true);
}

// A confirmed corner of the coordinate system is copied, as typed, into the columns that
// follow it completely.
void OnCoordinateField(MainApplication& app) {
  const std::uint16_t command = CommandNow();
  tk::Notebook& notebook = app.Notebook();
  // Validation comes first and reports through MathError. On an error the handler stops, so bad
  // text is not spread to the other columns, and the flag stays set for the command frame to show
  // the error box.
  ValidateField(notebook, page::kInput, command, true);
  if (formula::MathError) return;
  const std::string text = FieldText(notebook, page::kInput, command);
  for (const Column& column : kCompleteColumns) {
    // Holds for the commands 106 to 109 only, as the offset is added to the corner's own number:
    // miny is 107, and 107 + 16 = 123 is the miny of the drawing column.
    if (BoxChecked(notebook, page::kInput, column.box))
      SetFieldText(notebook, page::kInput, static_cast<std::uint16_t>(command + column.offset()),
                   text);
  }
}

// Changes just whether the focus stops at the four corner fields. Their texts stay as they are
// until a coordinate field is next confirmed and OnCoordinateField copies it.
void OnCompleteBox(MainApplication& app) {
  const Column* column = ColumnOfBox(CommandNow());
  tk::NotebookPage* inputPage = app.Notebook().FindPage(page::kInput);
  if (!column || !inputPage) return;
  const bool checked = BoxChecked(app.Notebook(), page::kInput, column->box);
  app.SetKindRange(*inputPage, column->first, static_cast<std::uint16_t>(column->first + 3),
                   checked ? tk::kStatic : tk::kSelectable);
}

// These three toggle rather than follow the box: box and flag start in step.
void OnOptimalStep(MainApplication& app) {
  app.Plot().ToggleOptimalStep();
}

void OnFamiliesBox(MainApplication& app) {
  app.Plot().ToggleFamiliesOff();
}

void OnMultiColourFamilies(MainApplication&) {
  plot::MultiColourFamilies = !plot::MultiColourFamilies;
}

void OnConnectPoints(MainApplication& app) {
  // Follows the box's present state, unlike the toggles above, so box and plot agree after every
  // click.
  app.Plot().SetConnectPoints(BoxChecked(app.Notebook(), page::kInput, input::kConnectPoints));
}

void OnGraphColour(MainApplication& app) {
  tk::DataRecord record;
  app.Notebook().GetDataOfPage(page::kInput, input::kGraphColour, record);
  const auto* value = std::get_if<double>(&record);
  // A record without a double counts as colour 0. The control's value is rounded to the nearest
  // whole number, not cut off.
  app.Plot().SetGraphColour(static_cast<int>(std::lround(value ? *value : 0.0)));
  // The panel takes the colour back from the plot, not from the control, so it shows what the plot
  // really uses.
  app.Notebook().SetDataOfPage(page::kInput, input::kColourPanel, app.Plot().GraphColour());
  // Slows the handler down so that repeated steps of the colour control pass one at a time, at
  // least 100 ms apart.
  platform::WaitMs(kColourPauseMs);
}

}  // namespace vdx::app
