/*
 * Asks which of six curves to draw and through which point an integral curve passes. The answers
 * go straight into the plot module's globals WhichFunction, IntegralPointX and IntegralPointY as
 * the controls report changes, so the caller reads them there after the dialog has closed.
 * Evaluation errors travel through the global MathError, which the command hook shows and clears
 * once the command has been handled. The window class also works without a radio group, in which
 * case cancelling just closes it.
 */
#include "app/dialogs/function_dialog.h"

#include <array>

#include "app/main_application.h"
#include "app/page_controls.h"
#include "formula/state.h"
#include "platform/keys.h"
#include "plot/curve_choice.h"
#include "plot/input_conversion.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {

constexpr int kPointWidth = 10;

std::unique_ptr<tk::RadioGroup> CurveChoice() {
  constexpr std::array<const char*, 6> kItems = {
      " f(x)", " f'(x)", " f''(x)", " Integral f(x)", " Integral f'(x)", " Integral f''(x)"};
  std::unique_ptr<tk::RadioButton> radios;
  // Built from the last item to the first, because each button takes ownership of the one after
  // it. The finished chain starts at f(x); n = 3, the integral of f, gets command 5 at y = 90.
  for (int n = 5; n >= 0; --n) {
    radios = tk::NewRadio(20, 30 + 20 * n, static_cast<std::uint16_t>(platform::key::kAlt1 + n),
                          static_cast<std::uint16_t>(which::kFirstItem + n), 1,
                          kItems[static_cast<std::size_t>(n)], std::move(radios));
  }
  return std::make_unique<tk::RadioGroup>(which::kChoice, std::move(radios));
}

int ChosenItem(tk::View& choice) {
  tk::DataRecord record;
  choice.GetData(record);
  const auto* item = std::get_if<std::uint16_t>(&record);
  // A record without an item number counts as the first item, f(x).
  return item ? *item : which::kFirstItem;
}

}  // namespace

FunctionDialog::FunctionDialog(int x1, int y1, int x2, int y2, std::string_view title)
    : tk::Window(x1, y1, x2, y2, 0, tk::window_flag::kTitleBar, title) {}

void FunctionDialog::CommandHook() {
  switch (tk::Event().Command) {
    case which::kChoice:
      ChooseCurve();
      break;
    case which::kOk:
      // Nothing is stored here, since ChooseCurve and ReadPoint have already written their values.
      Close();
      break;
    case which::kCancel:
      Cancel();
      break;
    case which::kPointX:
    case which::kPointY:
      ReadPoint(tk::Event().Command);
      break;
    default:
      break;
  }
  if (!formula::MathError) return;
  if (MainApplication* app = TheApplication()) app->ShowInputError();
  // Cleared even when there is no application to show the error, so that it cannot be blamed on
  // the next command.
  formula::MathError = false;
}

void FunctionDialog::ChooseCurve() {
  if (tk::View* choice = FindByCommand(which::kChoice))
    plot::WhichFunction = ChosenItem(*choice) - 1;
}

void FunctionDialog::Cancel() {
  // Only the curve dialog has a choice to reset.
  if (tk::View* choice = FindByCommand(which::kChoice)) {
    choice->SetData(which::kFirstItem);
    // 1000 lies outside 1 to 6, which lets the caller tell a cancel from a choice. Point values
    // already entered are not taken back.
    plot::WhichFunction = which::kCancelled;
  }
  Close();
}

void FunctionDialog::ReadPoint(std::uint16_t command) {
  tk::DataRecord record;
  GetDataOf(command, record);
  const auto* text = std::get_if<std::string>(&record);
  // The text is evaluated as an input expression, and failure is reported only through MathError.
  // The flag must be clear on entry, or a good value would be dropped; CommandHook sees to that by
  // clearing it after each command.
  const formula::Real6 value = plot::EvaluateInput(text ? *text : std::string(), true);
  // A value the field refuses leaves the point as it was.
  if (formula::MathError) return;
  (command == which::kPointX ? plot::IntegralPointX : plot::IntegralPointY) = value;
}

std::unique_ptr<FunctionDialog> MakeWhichFunctionDialog() {
  auto dialog = std::make_unique<FunctionDialog>(170, 115, 470, 385, "Welche Funktion zeichnen ?");
  dialog->Insert(CurveChoice());
  dialog->Insert(TextLabel(22, 160, "Integralkurve durch.."));
  dialog->Insert(TextLabel(22, 177, "X:"));
  dialog->Insert(TextLabel(150, 177, "Y:"));
  dialog->Insert(std::make_unique<tk::BevelFrame>(20, 155, 285, 195, which::kChoice, 1));
  dialog->Insert(InputLine(45, 175, 145, which::kPointX, kPointWidth));
  dialog->Insert(InputLine(180, 175, 280, which::kPointY, kPointWidth));
  dialog->Insert(PushButton(20, 200, 285, 215, 'O', which::kOk, "{O}k"));
  dialog->Insert(PushButton(20, 220, 285, 235, 'A', which::kCancel, "{A}bbruch"));
  return dialog;
}

void RunDialog(MainApplication& app, FunctionDialog& dialog) {
  // The background has to be saved before Draw paints over it.
  tk::SaveUnder(dialog);
  dialog.Draw();
  app.ExecModal(dialog);
}

}  // namespace vdx::app
