#include "app/help_page.h"

#include "app/main_application.h"

namespace vdx::app {

void BuildHelpPage(toolkit::Notebook&) {}
void SetHelpFieldKinds(toolkit::Application&, toolkit::Notebook&) {}

void OnHelpSearch(MainApplication&) {}
void OnHelpPrint(MainApplication&) {}

}  // namespace vdx::app
