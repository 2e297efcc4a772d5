#pragma once

#include <cstdint>
#include <memory>

#include "app/function_dialog.h"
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

// The commands of the "Neue Funktion" dialog.
namespace new_function {
inline constexpr std::uint16_t kName = 14;
inline constexpr std::uint16_t kDefinition = 15;
inline constexpr std::uint16_t kOk = 16;
inline constexpr std::uint16_t kCancel = 11;
}  // namespace new_function

void BuildOptionsPage(toolkit::Notebook& notebook);
void SetOptionsStartValues(toolkit::Notebook& notebook);

// "Neue Funktion": a name and a definition; "{O}k" defines the function and closes, or
// shows the error box and stays open. Invariant: its fields keep their texts between runs;
// MathError is clear after every command it handled.
class NewFunctionDialog : public FunctionDialog {
 public:
  NewFunctionDialog();
  void CommandHook() override;

 private:
  void Define();
};

std::unique_ptr<FunctionDialog> MakeNewFunctionDialog();

void OnNewFunction(MainApplication& app);    // 144
void OnChangeColours(MainApplication& app);  // 239

}  // namespace vdx::app
