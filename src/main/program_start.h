#pragma once

#include "app/main_application.h"

namespace vdx::program {

// Reads path.dat and finds the icon and the help text: how the program starts.
app::StartOptions FindStartOptions(bool intro);
// Runs the program on the backend installed, from its start to its shutdown; the exit
// code.
int RunProgramToItsEnd(const app::StartOptions& start);

}  // namespace vdx::program
