/*
 * Supplies the options page's entry points with empty bodies, so calling them changes nothing.
 */
#include "app/options_page.h"

#include "app/main_application.h"

namespace vdx::app {

void BuildOptionsPage(toolkit::Notebook&) {}
void SetOptionsStartValues(toolkit::Notebook&) {}

void OnNewFunction(MainApplication&) {}
void OnChangeColours(MainApplication&) {}

}  // namespace vdx::app
