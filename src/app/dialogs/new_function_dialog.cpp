/*
 * Defines a user function from a name and a text: the OK command reads both input lines, checks
 * them and hands them to formula::DefineFunction. Failure travels through the global
 * formula::MathError, which Define sets for a bad name and CommandHook reads to decide whether the
 * dialog closes.
 */
#include "app/dialogs/new_function_dialog.h"

#include <string>

#include "app/dialogs/dialog_parts.h"
#include "app/page_controls.h"
#include "formula/formula.h"
#include "formula/state.h"
#include "output/file_names.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

namespace {
constexpr int kStringWidth = 255;
}  // namespace

NewFunctionDialog::NewFunctionDialog() : FunctionDialog(170, 115, 470, 385, "Neue Funktion") {
  Insert(TextLabel(20, 40, "Name:"));
  Insert(TextLabel(20, 100, "Funktiondefinition:"));
  Insert(InputLine(20, 55, 145, new_function::kName, 10));
  Insert(InputLine(20, 115, 285, new_function::kDefinition, kStringWidth, true));
  Insert(PushButton(20, 200, 285, 215, 'O', new_function::kOk, "{O}k"));
  Insert(PushButton(20, 220, 285, 235, 'A', new_function::kCancel, "{A}bbruch"));
}

void NewFunctionDialog::CommandHook() {
  if (tk::Event().Command == new_function::kOk) {
    Define();
    // Tested before the base hook runs, since the error box shown there belongs to this flag.
    if (!formula::MathError) Close();
  }
  // The cancel button and the error box after every command are the function dialogs'.
  FunctionDialog::CommandHook();
}

void NewFunctionDialog::Define() {
  const std::string name = dialog_parts::TextOf(*this, new_function::kName);
  const std::string definition = dialog_parts::TextOf(*this, new_function::kDefinition);
  // An empty name counts as a blank and so fails the letter test; front() on an empty string would
  // be undefined.
  const char first = name.empty() ? ' ' : name.front();
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) {
    formula::MathError = true;
    return;
  }
  // The letter test has already ruled out a blank name, so the definition decides here; a blank
  // one is passed over with MathError untouched.
  if (!output::WithoutBlanks(name).empty() && !output::WithoutBlanks(definition).empty())
    formula::DefineFunction(name, definition);
}

std::unique_ptr<FunctionDialog> MakeNewFunctionDialog() {
  return std::make_unique<NewFunctionDialog>();
}

}  // namespace vdx::app
