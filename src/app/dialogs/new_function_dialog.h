#pragma once

#include <cstdint>
#include <memory>

#include "app/dialogs/function_dialog.h"

namespace vdx::app {

// The commands of the "Neue Funktion" dialog.
namespace new_function {
inline constexpr std::uint16_t kName = 14;
inline constexpr std::uint16_t kDefinition = 15;
inline constexpr std::uint16_t kOk = 16;
inline constexpr std::uint16_t kCancel = 11;
}  // namespace new_function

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

}  // namespace vdx::app
