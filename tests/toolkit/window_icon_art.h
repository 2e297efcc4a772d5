#pragma once

#include "toolkit/icon_file.h"

namespace vdx::toolkit {

// The picture of the program's "window.ico": a window with title bar and close box whose
// client area shows a parabola crossing the x axis twice.
IconImage WindowIconImage();

}  // namespace vdx::toolkit
