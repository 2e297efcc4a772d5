#pragma once

#include "toolkit/application.h"
#include "toolkit/notebook.h"

namespace vdx::app {

class MainApplication;

// The help page; its viewer comes with the help text.
void BuildHelpPage(toolkit::Notebook& notebook);
void SetHelpFieldKinds(toolkit::Application& app, toolkit::Notebook& notebook);

void OnHelpSearch(MainApplication& app);  // 203
void OnHelpPrint(MainApplication& app);   // 204

}  // namespace vdx::app
