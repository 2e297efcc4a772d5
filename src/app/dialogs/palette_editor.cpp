/*
 * Edits the interface colours: choosing an element or moving the bar puts a colour number into the
 * panel, and the take button writes the panel's number into the colour scheme. The handlers find
 * the chosen element through the shared tk::Event().ChosenText, so taking a colour needs a
 * selection that still stands there. The constructor leaves the window without controls;
 * BuildContents has to follow it, as MakePaletteEditor does.
 */
#include "app/dialogs/palette_editor.h"

#include <cmath>

#include "app/dialogs/color_dialog.h"
#include "app/dialogs/dialog_parts.h"
#include "app/page_controls.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "toolkit/controls.h"
#include "toolkit/list_box.h"
#include "toolkit/palette_file.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;
using namespace dialog_parts;

namespace {
namespace palette {
constexpr std::uint16_t kElements = 1;
constexpr std::uint16_t kBar = 4;
constexpr std::uint16_t kPanel = 5;
constexpr std::uint16_t kRgb = 6;
constexpr std::uint16_t kSave = 7;
constexpr std::uint16_t kLoad = 8;
constexpr std::uint16_t kTake = 10100;
constexpr int kBarPauseMs = 100;
}  // namespace palette

// Entries without a name are left out, so a row of the list need not have the number of its table
// entry, and ChosenEntry searches by name instead. With entries 0 and 2 named and 1 unnamed, the
// second row stands for entry 2.
std::vector<std::string> SchemeNames() {
  std::vector<std::string> names;
  for (std::size_t n = 0; n < tk::ColorSchemeTable::kSize; ++n) {
    const std::string_view name = tk::ColorScheme().Name(static_cast<std::uint8_t>(n));
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

// Walks the texts backwards because each new node takes the chain built so far as its successor:
// A, B, C are made as C, then B, then A, and the list reads in the given order. No texts give a
// null chain.
std::unique_ptr<tk::StringNode> NodesOf(const std::vector<std::string>& texts) {
  std::unique_ptr<tk::StringNode> nodes;
  for (auto it = texts.rbegin(); it != texts.rend(); ++it)
    nodes = tk::NewNode(*it, std::move(nodes));
  return nodes;
}
}  // namespace

PaletteEditor::PaletteEditor()
    : ProgramDialog(130, 100, 510, 380, kAllFlags, kAllFlags,
                    platform::Utf8ToCp437("Farben ändern")) {}

void PaletteEditor::BuildContents(const std::vector<std::string>& names) {
  CommandNo = dialog_number::kPalette;
  ClearDrawNow();
  Insert(TextLabel(20, 35, "Element:"));
  Insert(std::make_unique<tk::ListBox>(20, 66, 200, 200, palette::kElements, false, false,
                                       tk::bars::kVertical, 0, NodesOf(names)));
  Insert(Bar(220, 320, 170, palette::kBar, MaxColour()));
  Insert(std::make_unique<tk::Panel>(253, 170, 317, 200, palette::kPanel, 1, 0));
  Insert(PushButton(220, 46, 350, 61, 'B', palette::kTake, "Ü{b}ernehmen"));
  Insert(PushButton(220, 65, 350, 80, 'S', tk::command::kOk, "{S}chließen"));
  Insert(PushButton(220, 84, 350, 99, 'R', palette::kRgb, "{R}GB"));
  Insert(PushButton(220, 103, 350, 118, 'P', palette::kSave, "S{p}eichern"));
  Insert(PushButton(220, 122, 350, 137, 'L', palette::kLoad, "{L}aden"));
}

void PaletteEditor::CommandHook() {
  DrawingHook drawing;
  switch (tk::Event().Command) {
    case palette::kElements:
      ChooseElement();
      break;
    case palette::kBar:
      ShowBarColour();
      break;
    case palette::kTake:
      TakeColour();
      break;
    case palette::kRgb:
      RunColourDialog();
      break;
    case palette::kSave:
      // A palette.dat that cannot be written stays as it was.
      tk::SavePaletteFile();
      break;
    case palette::kLoad:
      LoadPalette();
      break;
    case tk::command::kOk:
      Close();
      break;
    default:
      break;
  }
}

// Gives -1 when nothing is chosen or the text is no entry's name, so callers must test before
// indexing the scheme. Of two entries with the same name the first is found.
int PaletteEditor::ChosenEntry() const {
  const std::string& chosen = tk::Event().ChosenText;
  if (chosen.empty()) return -1;
  for (std::size_t n = 0; n < tk::ColorSchemeTable::kSize; ++n) {
    if (tk::ColorScheme().Name(static_cast<std::uint8_t>(n)) == chosen) return static_cast<int>(n);
  }
  return -1;
}

std::uint8_t PaletteEditor::PanelColour() const {
  tk::DataRecord record;
  // GetDataOf cannot be called on a const object, hence the cast. A record that holds no byte
  // counts as colour 0.
  const_cast<PaletteEditor&>(*this).GetDataOf(palette::kPanel, record);
  const auto* colour = std::get_if<std::uint8_t>(&record);
  return colour ? *colour : 0;
}

void PaletteEditor::SetPanelColour(std::uint8_t colour) {
  SetDataOf(palette::kPanel, colour);
}

void PaletteEditor::ChooseElement() {
  const int entry = ChosenEntry();
  if (entry < 0) return;
  const std::uint8_t colour = tk::ColorScheme()[static_cast<std::uint8_t>(entry)];
  SetPanelColour(colour);
  // The bar's data is a double, the type ShowBarColour looks for when it reads the bar back.
  SetDataOf(palette::kBar, static_cast<double>(colour));
}

void PaletteEditor::ShowBarColour() {
  tk::DataRecord record;
  GetDataOf(palette::kBar, record);
  const auto* value = std::get_if<double>(&record);
  // Rounds to the nearest colour number: 6.6 becomes 7, where the cast alone would cut it to 6.
  SetPanelColour(static_cast<std::uint8_t>(std::lround(value ? *value : 0.0)));
  platform::WaitMs(palette::kBarPauseMs);
}

void PaletteEditor::TakeColour() {
  const int entry = ChosenEntry();
  if (entry >= 0) tk::ColorScheme()[static_cast<std::uint8_t>(entry)] = PanelColour();
}

void PaletteEditor::RunColourDialog() {
  {
    // The inner block destroys the colour dialog before the editor redraws itself.
    ColorDialog colours;
    RunModal(colours);
  }
  // Both dialogs share tk::Event, so text left there could pass for a chosen element. Once it is
  // cleared, TakeColour does nothing until an element is chosen again.
  tk::Event().ChosenText.clear();
  Draw();
}

void PaletteEditor::LoadPalette() {
  if (tk::LoadPaletteFile() != tk::PaletteFileStatus::kLoaded) return;
  platform::MouseReset();
  platform::MouseShow();
  platform::MouseSelectStatus();
}

std::unique_ptr<tk::Window> MakePaletteEditor() {
  auto editor = std::make_unique<PaletteEditor>();
  editor->BuildContents(SchemeNames());
  return editor;
}

}  // namespace vdx::app
