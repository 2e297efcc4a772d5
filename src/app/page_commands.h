/*
 * Declares the handlers that share one signature, so that a command number can be mapped to any of
 * them and called with the application.
 */
#pragma once

// The cases of the input, graph and analysis pages' commands; the command is
// Event().Command. Defined with their pages.
namespace vdx::app {

class MainApplication;

void OnCheckFunctionField(MainApplication& app);   // 105
// One handler serves several commands and tells them apart by Event().Command. That value has to
// be read before a page is shown, because showing a page overwrites it.
void OnCoordinateField(MainApplication& app);      // 106..109
void OnValidateField(MainApplication& app);        // 110..126, 128..136
// 127 lies inside the number range of OnValidateField but is left out there.
void OnOptimalStep(MainApplication& app);          // 127
void OnFamiliesBox(MainApplication& app);          // 137
void OnCompleteBox(MainApplication& app);          // 138..140
void OnDrawGraph(MainApplication& app);            // 142, 143
void OnMultiColourFamilies(MainApplication& app);  // 166
void OnConnectPoints(MainApplication& app);        // 174
void OnGraphColour(MainApplication& app);          // 200
void OnCompileFunction(MainApplication& app);      // 202

void OnAxesBox(MainApplication& app);     // 104
void OnGridBox(MainApplication& app);     // 227
void OnPointField(MainApplication& app);  // 234, 235
void OnAddPoint(MainApplication& app);    // 236, 237

void OnAnalysisFunction(MainApplication& app);  // 147
void OnAnalysisField(MainApplication& app);     // 150..152
void OnListAnalysis(MainApplication& app);      // 154..158
void OnIntegrals(MainApplication& app);         // 159

}  // namespace vdx::app
