#pragma once

#include <cstdint>

#include "toolkit/application.h"
#include "toolkit/notebook.h"

// The help page: a read-only viewer of the help text, its search and its printing.
namespace vdx::app {

class MainApplication;

namespace help {
inline constexpr std::uint16_t kViewer = 201;
inline constexpr std::uint16_t kSearch = 203;
inline constexpr std::uint16_t kPrint = 204;
inline constexpr std::uint16_t kLoad = 205;
inline constexpr int kRows = 400;
inline constexpr int kColumns = 80;
}  // namespace help

inline constexpr char kHelpFileName[] = "vordx.txt";

void BuildHelpPage(toolkit::Notebook& notebook);
// The viewer made read-only and given the help text: the working directory's, else the one
// installed with the program.
void SetHelpFieldKinds(toolkit::Application& app, toolkit::Notebook& notebook);

// Where the next search for keyword starts: after the row of the last hit when it is the
// same keyword, otherwise at the row shown at the top.
std::int32_t SearchStart(const std::string& keyword, std::int32_t firstVisibleRow);
// The rows "{D}rucken" prints: the visible ones and the row below, or all from the top.
std::pair<int, int> RowsToPrint(std::int32_t firstVisibleRow, int visibleRows);

void OnHelpSearch(MainApplication& app);  // 203
void OnHelpPrint(MainApplication& app);   // 204

}  // namespace vdx::app
