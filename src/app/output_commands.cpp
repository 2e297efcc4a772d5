#include "app/output_commands.h"

#include "app/main_application.h"

namespace vdx::app {

void OnLoadHelpText(MainApplication&) {}
void OnPrinterCodeChosen(MainApplication&) {}
void OnPrintReport(MainApplication&) {}
void OnIntegrateOption(MainApplication&) {}
void OnPrintGraph(MainApplication&) {}
void OnSaveGraphPicture(MainApplication&) {}

}  // namespace vdx::app
