/*
 * Holds the one state object, created on first use and reset by assignment, so references to it
 * stay valid.
 */
#include "toolkit_state.h"

namespace vdx::toolkit {

ToolkitState& State() {
  static ToolkitState state;
  return state;
}

void ResetToolkitState() {
  State() = ToolkitState{};
}

}  // namespace vdx::toolkit
