/*
 * Lays out the options page from groups of controls at fixed pixel positions and runs the two
 * dialogs opened from it. The controls carry only command numbers; the work behind them is done
 * elsewhere by handlers that find a control again by page and command. A number used here must
 * therefore match the one its handler looks up. The two menus are built from small constant
 * tables, which Items turns into linked menu entries.
 */
#include "app/options_page.h"

#include <array>
#include <span>

#include "app/dialogs/palette_editor.h"
#include "app/dialogs/program_dialog.h"
#include "app/main_application.h"
#include "app/page_controls.h"
#include "formula/formula.h"
#include "formula/state.h"
#include "output/file_names.h"
#include "platform/codepage.h"
#include "platform/keys.h"
#include "toolkit/list_box.h"
#include "toolkit/menu.h"
#include "toolkit/scroll.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {

constexpr int kNameWidth = 30;
constexpr int kCodeWidth = 40;
constexpr int kStringWidth = 255;

void AddToPage(tk::Notebook& notebook, std::unique_ptr<tk::View> view) {
  notebook.InsertIntoPage(std::move(view), page::kOptions);
}

void AddPrintingGroup(tk::Notebook& notebook) {
  AddToPage(notebook, TitleLabel(245, 5, "OPTIONEN", 4));
  AddToPage(notebook, Sunken(5, 40, 605, 260));
  AddToPage(notebook, TextLabel(10, 45, "Drucken..", kCaptionColour));
  AddToPage(notebook, Sunken(10, 65, 200, 200));
  // The order is part of the meaning: entry n gets the command 206 + n, so "Wendepunkte" at index
  // 3 is 209, and PrintSections turns the same n into the kind of analysis. Entries may be
  // reordered only together with the analysis kinds.
  constexpr std::array<std::pair<char, const char*>, options::kSectionCount> kSections = {
      {{'N', "{N}ullstellen"},
       {'W', "{W}ertetabelle"},
       {'T', "Ex{t}remwerte"},
       {'D', "Wen{d}epunkte"},
       {'M', "{M}onotonie"},
       {'I', "{I}ntegrale/Symetrie"}}};
  for (std::uint16_t n = 0; n < options::kSectionCount; ++n) {
    const auto& [letter, text] = kSections[n];
    // The rows are 20 pixels apart, from y = 75 for the first box to 175 for the sixth, which
    // keeps them inside the inner frame that ends at 200.
    AddToPage(notebook, Check(15, 75 + 20 * n, letter,
                              static_cast<std::uint16_t>(options::kFirstSection + n), text));
  }
}

// These controls stand inside the outer frame of AddPrintingGroup (5, 40 to 605, 260), right of
// the section boxes, so moving that frame means moving them as well.
void AddPrinterCodes(tk::Notebook& notebook) {
  AddToPage(notebook, TextLabel(215, 150, "Druckeroption :"));
  AddToPage(notebook, TextLabel(215, 170, "Optionscode   :"));
  AddToPage(notebook, TextLabel(215, 190, "Druckerstring :"));
  AddToPage(notebook, std::make_unique<tk::ListBox>(215, 65, 595, 140, options::kCodeList, false,
                                                    false, tk::bars::kVertical, 0, nullptr));
  AddToPage(notebook, InputLine(350, 147, 595, options::kCodeName, kNameWidth));
  AddToPage(notebook, InputLine(350, 167, 595, options::kCode, kCodeWidth));
  // The line is 245 pixels wide but takes 255 characters, hence the scroll arrows, which the two
  // shorter fields above do without.
  AddToPage(notebook, InputLine(350, 187, 595, options::kPrinterString, kStringWidth, true));
  AddToPage(notebook, PushButton(10, 230, 202, 245, 'U', options::kPrintReport, "Dr{u}cken"));
  AddToPage(notebook, PushButton(205, 230, 405, 245, 'B', options::kPrintGraph, "Drucke {B}ild"));
  // Hot letter 0 leaves this button without a hot key.
  AddToPage(notebook,
            PushButton(408, 230, 595, 245, 0, options::kIntegrateOption, "Option integrieren"));
}

// One menu line: the text is UTF-8 and holds the key's name for display only, while functionKey
// decides which key really works. The two have to be kept in step by hand.
struct Entry {
  const char* text;
  std::uint8_t functionKey;  // 1 for F1
  std::uint16_t command;
};

// Each new item takes the list built so far as its successor, so the entries are walked from the
// back to come out in table order. For the load menu F3 is made first with no successor, then F2,
// then F1, which is returned as the head. An empty table gives null.
std::unique_ptr<tk::MenuItem> Items(std::span<const Entry> entries) {
  std::unique_ptr<tk::MenuItem> items;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    // Function key 4 becomes kF1 + 3, which relies on consecutive key codes; 0 is not a usable
    // value here.
    const auto key = static_cast<std::uint16_t>(platform::key::kF1 + it->functionKey - 1);
    items = tk::NewItem(platform::Utf8ToCp437(it->text), key, it->command, std::move(items));
  }
  return items;
}

// The menu buttons share the row from y = 270 to 285. The hot letter goes straight to
// LetterScanCode, without the case for 0 that PushButton has, so a letter must be given.
std::unique_ptr<tk::MenuButton> Menu(int x1, int x2, char hotLetter, std::uint16_t command,
                                     std::string_view text, std::span<const Entry> entries) {
  return std::make_unique<tk::MenuButton>(x1, 270, x2, 285, platform::LetterScanCode(hotLetter),
                                          command, platform::Utf8ToCp437(text), Items(entries));
}

void AddFileMenus(tk::Notebook& notebook) {
  constexpr Entry kLoad[] = {{"Druckerdaten laden  {F1}", 1, options::kLoadPrinterData},
                             {"Funktionen laden    {F2}", 2, options::kLoadFunctions},
                             {"Daten laden         {F3}", 3, options::kLoadData}};
  // The function keys go on from the load menu, F1 to F3 there and F4 to F7 here, so that no key
  // stands for two commands.
  constexpr Entry kSave[] = {{"Graph als Bild speichern {F4}", 4, options::kSaveGraphPicture},
                             {"Druckerdaten speichern   {F5}", 5, options::kSavePrinterData},
                             {"Funktionen speichern     {F6}", 6, options::kSaveFunctions},
                             {"Daten speichern          {F7}", 7, options::kSaveData}};
  AddToPage(notebook, Menu(10, 205, 'L', options::kLoadMenu, "{L}aden", kLoad));
  AddToPage(notebook, Menu(210, 405, 'P', options::kSaveMenu, "S{p}eichern", kSave));
}

void AddFunctionsAndVersion(tk::Notebook& notebook) {
  AddToPage(notebook,
            PushButton(410, 270, 605, 285, 'F', options::kNewFunction, "Neue {F}unktion"));
  AddToPage(notebook,
            PushButton(410, 290, 605, 305, 'R', options::kChangeColours, "Fa{r}ben ändern"));
  AddToPage(notebook, Sunken(5, 308, 605, 410));
  // Made directly because TitleLabel is fixed to size 3 and this line is in size 4; the text is
  // plain ASCII and needs no conversion to code page 437.
  AddToPage(notebook, std::make_unique<tk::Label>(15, 310, kCaptionColour, kTriplexFont, 4, 0, 0,
                                                  "VORLANDIX VERSION 2.0"));
}

}  // namespace

void BuildOptionsPage(tk::Notebook& notebook) {
  AddPrintingGroup(notebook);
  AddPrinterCodes(notebook);
  AddFileMenus(notebook);
  AddFunctionsAndVersion(notebook);
}

// The boxes start unchecked and the fields empty, as the controls are made.
void SetOptionsStartValues(tk::Notebook&) {}

void OnNewFunction(MainApplication& app) {
  app.ReleasePressed();
  RunDialog(app, app.NewFunctionDialog());
}

void OnChangeColours(MainApplication& app) {
  RunModal(app.PaletteEditor());
}

}  // namespace vdx::app
