// Placeholders while the pages' cases are written; each page's own definition wins.
#include "app/page_commands.h"

// A weak definition gives way to a normal one of the same name at link time without a
// duplicate-symbol error. The attribute is a GCC and Clang extension.
#define VDX_PENDING_CASE(name) \
  __attribute__((weak)) void name(MainApplication&) {}

namespace vdx::app {

// Each name must match its declaration in page_commands.h, or the empty body would not stand in
// for that handler.
VDX_PENDING_CASE(OnCheckFunctionField)
VDX_PENDING_CASE(OnCoordinateField)
VDX_PENDING_CASE(OnValidateField)
VDX_PENDING_CASE(OnOptimalStep)
VDX_PENDING_CASE(OnFamiliesBox)
VDX_PENDING_CASE(OnCompleteBox)
VDX_PENDING_CASE(OnDrawGraph)
VDX_PENDING_CASE(OnMultiColourFamilies)
VDX_PENDING_CASE(OnConnectPoints)
VDX_PENDING_CASE(OnGraphColour)
VDX_PENDING_CASE(OnCompileFunction)
VDX_PENDING_CASE(OnAxesBox)
VDX_PENDING_CASE(OnGridBox)
VDX_PENDING_CASE(OnPointField)
VDX_PENDING_CASE(OnAddPoint)
VDX_PENDING_CASE(OnAnalysisFunction)
VDX_PENDING_CASE(OnAnalysisField)
VDX_PENDING_CASE(OnListAnalysis)
VDX_PENDING_CASE(OnIntegrals)

}  // namespace vdx::app
