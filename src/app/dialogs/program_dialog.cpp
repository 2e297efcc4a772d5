/*
 * Releases pressed views before a dialog's window closes, and runs a dialog modally if there is an
 * application.
 */
#include "app/dialogs/program_dialog.h"

#include "toolkit/application.h"
#include "toolkit/input.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace tk = toolkit;

void ProgramDialog::Close() {
  tk::ReleasePressedViews();
  tk::Window::Close();
}

void RunModal(tk::Window& dialog) {
  tk::Application* app = tk::Windowing().App;
  if (!app) return;
  // Has to precede Draw, which covers the screen to be kept.
  tk::SaveUnder(dialog);
  dialog.Draw();
  app->ExecModal(dialog);
}

}  // namespace vdx::app
