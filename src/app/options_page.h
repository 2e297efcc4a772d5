#pragma once

#include "toolkit/notebook.h"

namespace vdx::app {

class MainApplication;

// The options page; its controls come with the printing and file commands.
void BuildOptionsPage(toolkit::Notebook& notebook);
void SetOptionsStartValues(toolkit::Notebook& notebook);

void OnNewFunction(MainApplication& app);    // 144
void OnChangeColours(MainApplication& app);  // 239

}  // namespace vdx::app
