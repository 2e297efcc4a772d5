/*
 * Finds the function that answers a command number. The table holds inclusive ranges and
 * FindHandler walks it from the top; a handler that serves several commands can read the exact
 * number from toolkit::Event(). A new command needs a row here, for without one FindHandler
 * returns null, which its caller has to test.
 */
#include "app/command_table.h"

#include <array>

#include "app/help_page.h"
#include "app/main_application.h"
#include "app/options_page.h"
#include "app/output_commands.h"
#include "app/page_commands.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {

namespace {

// Turns a member function into a plain one, since a CommandHandler cannot hold a pointer to
// member. The member is a template argument, so the row for 171 reaches LoadData without any
// stored state.
template <void (MainApplication::*Operation)()>
void FileOperation(MainApplication& app) {
  (app.*Operation)();
}

// The page tabs (100..103, 220) and the notebook (1) only select pages and have no case.
constexpr std::array kTable = {
    CommandRow{104, 104, OnAxesBox},
    CommandRow{105, 105, OnCheckFunctionField},
    CommandRow{106, 109, OnCoordinateField},
    CommandRow{110, 126, OnValidateField},
    CommandRow{127, 127, OnOptimalStep},
    CommandRow{128, 136, OnValidateField},
    CommandRow{137, 137, OnFamiliesBox},
    CommandRow{138, 140, OnCompleteBox},
    CommandRow{142, 143, OnDrawGraph},
    CommandRow{144, 144, OnNewFunction},
    CommandRow{147, 147, OnAnalysisFunction},
    CommandRow{150, 152, OnAnalysisField},
    CommandRow{154, 158, OnListAnalysis},
    CommandRow{159, 159, OnIntegrals},
    CommandRow{166, 166, OnMultiColourFamilies},
    CommandRow{171, 171, FileOperation<&MainApplication::LoadData>},
    CommandRow{172, 172, FileOperation<&MainApplication::SaveData>},
    CommandRow{173, 173, EndProgram},
    CommandRow{174, 174, OnConnectPoints},
    CommandRow{200, 200, OnGraphColour},
    CommandRow{202, 202, OnCompileFunction},
    CommandRow{203, 203, OnHelpSearch},
    CommandRow{204, 204, OnHelpPrint},
    CommandRow{205, 205, OnLoadHelpText},
    CommandRow{215, 215, OnPrinterCodeChosen},
    CommandRow{219, 219, OnPrintReport},
    CommandRow{221, 221, FileOperation<&MainApplication::SavePrinterData>},
    CommandRow{222, 222, OnIntegrateOption},
    CommandRow{227, 227, OnGridBox},
    CommandRow{228, 228, OnPrintGraph},
    CommandRow{229, 229, FileOperation<&MainApplication::LoadPrinterData>},
    CommandRow{230, 230, FileOperation<&MainApplication::LoadFunctions>},
    CommandRow{231, 231, FileOperation<&MainApplication::SaveFunctions>},
    CommandRow{234, 235, OnPointField},
    CommandRow{236, 237, OnAddPoint},
    CommandRow{238, 238, OnSaveGraphPicture},
    CommandRow{239, 239, OnChangeColours},
};

}  // namespace

// The span stays valid for the whole run, as kTable has static storage.
std::span<const CommandRow> CommandTable() {
  return kTable;
}

CommandHandler FindHandler(std::uint16_t command) {
  // 107 lies within 106 to 109 and gives OnCoordinateField; 141 falls between the rows ending at
  // 140 and starting at 142 and gives null.
  for (const CommandRow& row : kTable) {
    if (command >= row.first && command <= row.last) return row.handler;
  }
  return nullptr;
}

void EndProgram(MainApplication&) {
  // This only raises a flag, so the current command still finishes. Running the loop again needs
  // the flag back at false.
  toolkit::Event().EndModal = true;
}

}  // namespace vdx::app
