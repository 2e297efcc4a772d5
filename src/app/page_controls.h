#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formula/real6.h"
#include "formula/text.h"
#include "plot/plot_view.h"
#include "toolkit/controls.h"
#include "toolkit/editor.h"
#include "toolkit/notebook.h"

// The few kinds of control the pages and dialogs are built from, with the house defaults:
// labels in font 0 size 1, one-row input lines 14 pixels high, check boxes with their text
// on the right. Texts are given in UTF-8 and shown in code page 437.
namespace vdx::app {

// The pages of the main notebook, by the commands of their tabs.
namespace page {
inline constexpr std::uint16_t kInput = 100;
inline constexpr std::uint16_t kAnalysis = 101;
inline constexpr std::uint16_t kGraph = 102;
inline constexpr std::uint16_t kOptions = 103;
inline constexpr std::uint16_t kHelp = 220;
}  // namespace page

inline constexpr std::uint8_t kTriplexFont = 1;
// The colour of the captions above the groups of fields.
inline constexpr std::uint8_t kCaptionColour = 1;

std::unique_ptr<toolkit::Label> TextLabel(int x, int y, std::string_view text,
                                          std::uint8_t colour = 0);
// The page's title in the triplex font.
std::unique_ptr<toolkit::Label> TitleLabel(int x, int y, std::string_view text,
                                           std::uint8_t colour);
// A one-row input line from x1 to x2 holding at most width characters.
std::unique_ptr<toolkit::Editor> InputLine(int x1, int y, int x2, std::uint16_t command, int width,
                                           bool scrollArrows = false);
// hotLetter 0: no hot key.
std::unique_ptr<toolkit::CheckBox> Check(int x, int y, char hotLetter, std::uint16_t command,
                                         std::string_view text);
std::unique_ptr<toolkit::Button> PushButton(int x1, int y1, int x2, int y2, char hotLetter,
                                            std::uint16_t command, std::string_view text);
std::unique_ptr<toolkit::BevelFrame> Sunken(int x1, int y1, int x2, int y2);

// The text of an input line, the state of a check box, by page and command.
std::string FieldText(toolkit::Notebook& notebook, std::uint16_t page, std::uint16_t command);
void SetFieldText(toolkit::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                  std::string_view text);
bool BoxChecked(toolkit::Notebook& notebook, std::uint16_t page, std::uint16_t command);
void SetBoxChecked(toolkit::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                   bool checked);

// The field's text read as a number (a formula evaluated at x = 1); fallback when it does
// not evaluate, with MathError set. Earlier errors stay set.
formula::Real6 FieldValue(toolkit::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                          formula::Real6 fallback);
// The fields first .. first + count - 1 of the input page as a range; a field that does not
// evaluate keeps the element of fallback (MathError set), elements without a field are 1.
plot::RangeRecord FieldRange(toolkit::Notebook& notebook, std::uint16_t first, int count,
                             const plot::RangeRecord& fallback);
// The field's text checked as a formula, or also evaluated; only MathError tells.
void ValidateField(toolkit::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                   bool evaluate);

// Adds a normalised function text to the history list of a page's function line.
void AddToHistory(toolkit::Notebook& notebook, std::uint16_t page, std::uint16_t command,
                  const formula::Text255& text);

// The control with that command on a page, or null when there is none of that type.
template <class V>
V* FindOnPage(toolkit::Notebook& notebook, std::uint16_t page, std::uint16_t command) {
  toolkit::NotebookPage* found = notebook.FindPage(page);
  return found ? dynamic_cast<V*>(found->FindByCommand(command)) : nullptr;
}

}  // namespace vdx::app
