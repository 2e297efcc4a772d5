#pragma once

#include <cstdint>
#include <memory>

#include "app/dialogs/new_function_dialog.h"
#include "toolkit/notebook.h"

// The options page: the sections of the printed report, the printer codes and string,
// printing, the file commands behind "{L}aden" and "S{p}eichern", user functions, colours.
namespace vdx::app {

class MainApplication;

namespace options {
inline constexpr std::uint16_t kFirstSection = 206;  // six report boxes, 206 to 211
inline constexpr std::uint16_t kSectionCount = 6;
inline constexpr std::uint16_t kCodeList = 215;
inline constexpr std::uint16_t kCodeName = 216;
inline constexpr std::uint16_t kCode = 217;
inline constexpr std::uint16_t kPrinterString = 218;
inline constexpr std::uint16_t kPrintReport = 219;
inline constexpr std::uint16_t kIntegrateOption = 222;
inline constexpr std::uint16_t kPrintGraph = 228;
inline constexpr std::uint16_t kLoadMenu = 232;
inline constexpr std::uint16_t kSaveMenu = 233;
// The entries of the two menus.
inline constexpr std::uint16_t kLoadPrinterData = 229;
inline constexpr std::uint16_t kLoadFunctions = 230;
inline constexpr std::uint16_t kLoadData = 171;
inline constexpr std::uint16_t kSaveGraphPicture = 238;
inline constexpr std::uint16_t kSavePrinterData = 221;
inline constexpr std::uint16_t kSaveFunctions = 231;
inline constexpr std::uint16_t kSaveData = 172;
inline constexpr std::uint16_t kNewFunction = 144;
inline constexpr std::uint16_t kChangeColours = 239;
}  // namespace options

void BuildOptionsPage(toolkit::Notebook& notebook);
void SetOptionsStartValues(toolkit::Notebook& notebook);

void OnNewFunction(MainApplication& app);    // 144
void OnChangeColours(MainApplication& app);  // 239

}  // namespace vdx::app
