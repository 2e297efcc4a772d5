/*
 * Routes page commands to their handlers through a constant table of inclusive number ranges. The
 * lookup scans the rows in order and hands back a plain function pointer, which the caller invokes
 * with the application. The number itself is not passed on, so a handler that serves a wide range
 * or stands in several rows, as OnFileCommand does, has to tell its commands apart by
 * Event().Command. That field must therefore still hold the command when the handler runs.
 */
#include "app/command_table.h"

#include <array>

#include "app/analysis_page.h"
#include "app/file_commands.h"
#include "app/graph_page.h"
#include "app/help_page.h"
#include "app/input_page.h"
#include "app/main_application.h"
#include "app/options_page.h"
#include "app/output_commands.h"
#include "app/page_commands.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace {

// The page tabs (100..103, 220) and the notebook (1) only select pages and have no case.
constexpr std::array kTable = {
    CommandRow{graph::kLabels, graph::kLabels, OnAxesBox},
    CommandRow{input::kFunction, input::kFunction, OnCheckFunctionField},
    CommandRow{input::kCoordinates, input::kCoordinates + 3, OnCoordinateField},
    CommandRow{input::kMarks, input::kDrawing + 4, OnValidateField},
    CommandRow{input::kOptimalStep, input::kOptimalStep, OnOptimalStep},
    CommandRow{input::kFamilyFields, input::kFamilyFields + 8, OnValidateField},
    CommandRow{input::kUseFamilies, input::kUseFamilies, OnFamiliesBox},
    CommandRow{input::kCompleteMarks, input::kCompleteDrawing, OnCompleteBox},
    CommandRow{input::kDrawGraph, input::kNewPicture, OnDrawGraph},
    CommandRow{options::kNewFunction, options::kNewFunction, OnNewFunction},
    CommandRow{analysis::kFunction, analysis::kFunction, OnAnalysisFunction},
    CommandRow{analysis::kFrom, analysis::kStep, OnAnalysisField},
    CommandRow{analysis::kZeros, analysis::kMonotony, OnListAnalysis},
    CommandRow{analysis::kIntegrals, analysis::kIntegrals, OnIntegrals},
    CommandRow{input::kMultiColour, input::kMultiColour, OnMultiColourFamilies},
    CommandRow{options::kLoadData, options::kLoadData, OnFileCommand},
    CommandRow{options::kSaveData, options::kSaveData, OnFileCommand},
    CommandRow{input::kQuit, input::kQuit, EndProgram},
    CommandRow{input::kConnectPoints, input::kConnectPoints, OnConnectPoints},
    CommandRow{input::kGraphColour, input::kGraphColour, OnGraphColour},
    CommandRow{input::kCompile, input::kCompile, OnCompileFunction},
    CommandRow{help::kSearch, help::kSearch, OnHelpSearch},
    CommandRow{help::kPrint, help::kPrint, OnHelpPrint},
    CommandRow{help::kLoad, help::kLoad, OnLoadHelpText},
    CommandRow{options::kCodeList, options::kCodeList, OnPrinterCodeChosen},
    CommandRow{options::kPrintReport, options::kPrintReport, OnPrintReport},
    CommandRow{options::kSavePrinterData, options::kSavePrinterData, OnFileCommand},
    CommandRow{options::kIntegrateOption, options::kIntegrateOption, OnIntegrateOption},
    CommandRow{graph::kGrid, graph::kGrid, OnGridBox},
    CommandRow{options::kPrintGraph, options::kPrintGraph, OnPrintGraph},
    CommandRow{options::kLoadPrinterData, options::kLoadPrinterData, OnFileCommand},
    CommandRow{options::kLoadFunctions, options::kLoadFunctions, OnFileCommand},
    CommandRow{options::kSaveFunctions, options::kSaveFunctions, OnFileCommand},
    CommandRow{graph::kPointX, graph::kPointY, OnPointField},
    CommandRow{graph::kAppendPoint, graph::kInsertPoint, OnAddPoint},
    CommandRow{options::kSaveGraphPicture, options::kSaveGraphPicture, OnSaveGraphPicture},
    CommandRow{options::kChangeColours, options::kChangeColours, OnChangeColours},
};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run and may be kept
// by the caller.
std::span<const CommandRow> CommandTable() {
  return kTable;
}

// The result must be tested before it is called, since a number in no row is an ordinary outcome.
CommandHandler FindHandler(std::uint16_t command) {
  // The scan does not rely on the rows being sorted. It does rely on their not overlapping: with
  // two matching rows the upper one would win and the lower would never be reached for that
  // number.
  for (const CommandRow& row : kTable) {
    // Both ends belong to the range: 152 still matches the row 150 to 152 and gets
    // OnAnalysisField, while 153 fails both that row and the next analysis row, which starts at
    // 154.
    if (command >= row.first && command <= row.last) return row.handler;
  }
  return nullptr;
}

// Only raises a flag and returns, so the command is finished normally before the loop reacts to
// it.
void EndProgram(MainApplication&) {
  toolkit::Event().EndModal = true;
}

}  // namespace vdx::app
