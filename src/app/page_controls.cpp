/*
 * Makes the controls for the pages and dialogs and moves values between them and the program. The
 * making functions fill in fixed fonts, sizes and flags and convert texts to code page 437. The
 * access functions address a control by page and command and exchange a DataRecord, whose
 * alternative depends on the control: a string for text, a byte for a check box. Numbers are read
 * as formulas on top of FieldText, with failures reported through the global MathError.
 */
#include "app/page_controls.h"

#include "formula/state.h"
#include "platform/codepage.h"
#include "platform/keys.h"
#include "plot/input_conversion.h"
#include "toolkit/combo_box.h"
#include "toolkit/scroll.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {
constexpr int kLineHeight = 14;

// Letter 0 is caught here and never reaches LetterScanCode.
std::uint16_t HotKeyOf(char letter) {
  return letter == 0 ? 0 : platform::LetterScanCode(letter);
}
}  // namespace

std::unique_ptr<tk::Label> TextLabel(int x, int y, std::string_view text, std::uint8_t colour) {
  return std::make_unique<tk::Label>(x, y, colour, 0, 1, 0, 0, platform::Utf8ToCp437(text));
}

std::unique_ptr<tk::Label> TitleLabel(int x, int y, std::string_view text, std::uint8_t colour) {
  return std::make_unique<tk::Label>(x, y, colour, kTriplexFont, 3, 0, 0,
                                     platform::Utf8ToCp437(text));
}

// The height is fixed, so a line at y = 147 ends at 161. The limit width counts characters and is
// independent of the pixels between x1 and x2.
std::unique_ptr<tk::Editor> InputLine(int x1, int y, int x2, std::uint16_t command, int width,
                                      bool scrollArrows) {
  return std::make_unique<tk::Editor>(x1, y, x2, y + kLineHeight, 0, command, 1, width, 0,
                                      scrollArrows ? tk::bars::kHorizontal : 0);
}

std::unique_ptr<tk::CheckBox> Check(int x, int y, char hotLetter, std::uint16_t command,
                                    std::string_view text) {
  return std::make_unique<tk::CheckBox>(x, y, HotKeyOf(hotLetter), command, true,
                                        platform::Utf8ToCp437(text));
}

std::unique_ptr<tk::Button> PushButton(int x1, int y1, int x2, int y2, char hotLetter,
                                       std::uint16_t command, std::string_view text) {
  return std::make_unique<tk::Button>(x1, y1, x2, y2, HotKeyOf(hotLetter), command,
                                      platform::Utf8ToCp437(text));
}

std::unique_ptr<tk::BevelFrame> Sunken(int x1, int y1, int x2, int y2) {
  return std::make_unique<tk::BevelFrame>(x1, y1, x2, y2, 0, 1);
}

std::string FieldText(tk::Notebook& notebook, std::uint16_t page, std::uint16_t command) {
  tk::DataRecord record;
  notebook.GetDataOfPage(page, command, record);
  const auto* text = std::get_if<std::string>(&record);
  // A record without a string gives an empty text, so a caller cannot tell an empty field from one
  // that delivered no text.
  return text ? *text : std::string();
}

void SetFieldText(tk::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                  std::string_view text) {
  notebook.SetDataOfPage(page, command, std::string(text));
}

bool BoxChecked(tk::Notebook& notebook, std::uint16_t page, std::uint16_t command) {
  tk::DataRecord record;
  notebook.GetDataOfPage(page, command, record);
  const auto* checked = std::get_if<std::uint8_t>(&record);
  return checked && *checked != 0;
}

void SetBoxChecked(tk::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                   bool checked) {
  // The state has to be stored as a byte and not as a bool, since BoxChecked asks the record for
  // the std::uint8_t alternative.
  notebook.SetDataOfPage(page, command, std::uint8_t{checked ? std::uint8_t{1} : std::uint8_t{0}});
}

formula::Real6 FieldValue(tk::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                          formula::Real6 fallback) {
  // MathError is cleared for the evaluation so that only this field's failure selects the
  // fallback, then joined with the earlier state. With an error already set and a field reading
  // "2", the result is 2 and MathError is still true afterwards.
  const bool earlier = formula::MathError;
  formula::MathError = false;
  const formula::Real6 value = plot::EvaluateInput(FieldText(notebook, page, command), true);
  const bool failed = formula::MathError;
  formula::MathError = earlier || failed;
  return failed ? fallback : value;
}

plot::RangeRecord FieldRange(tk::Notebook& notebook, std::uint16_t first, int count,
                             const plot::RangeRecord& fallback) {
  plot::RangeRecord range{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  // The table fixes which field fills which element: with count 4 the fields first to first + 3
  // give minx, miny, maxx and maxy, and both steps stay 1. The bound of 6 in the loop keeps a
  // larger count inside the table.
  formula::Real6 plot::RangeRecord::*const elements[] = {
      &plot::RangeRecord::minx, &plot::RangeRecord::miny,  &plot::RangeRecord::maxx,
      &plot::RangeRecord::maxy, &plot::RangeRecord::stepx, &plot::RangeRecord::stepy};
  for (int n = 0; n < count && n < 6; ++n) {
    const auto element = elements[n];
    // A field that fails does not end the loop; the later ones are still read, each with its own
    // fallback.
    range.*element = FieldValue(notebook, page::kInput, static_cast<std::uint16_t>(first + n),
                                fallback.*element);
  }
  return range;
}

void ValidateField(tk::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                   bool evaluate) {
  // The value is dropped. Unlike FieldValue, this does not clear MathError first, so a caller who
  // wants the verdict on this field alone has to do so.
  plot::EvaluateInput(FieldText(notebook, page, command), evaluate);
}

void AddToHistory(tk::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                  const formula::Text255& text) {
  auto* combo = FindOnPage<tk::ComboBox>(notebook, page, command);
  // A single node without a successor is added; when the combo box or its list is missing, nothing
  // happens.
  if (combo && combo->DropList) combo->DropList->AddNodes(tk::NewNode(text.view(), nullptr));
}

}  // namespace vdx::app
