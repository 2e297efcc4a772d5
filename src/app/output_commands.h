#pragma once

namespace vdx::app {

class MainApplication;

// The file and output commands of the options and help pages; the data, function and
// printer-code files go through the application's six file operations.
void OnLoadHelpText(MainApplication& app);       // 205
void OnPrinterCodeChosen(MainApplication& app);  // 215
void OnPrintReport(MainApplication& app);        // 219
void OnIntegrateOption(MainApplication& app);    // 222
void OnPrintGraph(MainApplication& app);         // 228
void OnSaveGraphPicture(MainApplication& app);   // 238

}  // namespace vdx::app
