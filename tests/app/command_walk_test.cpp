#include <gtest/gtest.h>

#include <string>

#include "app/command_table.h"
#include "app/program_fixture.h"
#include "formula/state.h"
#include "support/scratch_folder.h"
#include "toolkit/toolkit_state.h"

namespace vdx::app {
namespace {

// Every command of the dispatch table through the program's frame, each in a fresh program
// whose script closes whatever the command opens: the dialogs' cancel keys, the palette
// editor's close key, the boxes' OK. Afterwards the program still runs its event loop.
TEST_F(ProgramTest, EveryCommandOfTheTableRunsFromAScript) {
  const test::ScratchWorkingFolder folder("vdx_walk");
  constexpr char kClosers[] =
      "wait 300\nkey Alt+A\nwait 300\nkey Alt+S\nwait 300\nkey Enter\nwait 300\nkey Alt+O\n"
      "wait 300\nkey Alt+A\nwait 300\nquit\n";
  for (const CommandRow& row : CommandTable()) {
    for (int command = row.first; command <= row.last; ++command) {
      SCOPED_TRACE(command);
      Start(kClosers);
      auto& event = toolkit::Event();
      event.Command = static_cast<std::uint16_t>(command);
      app->HandleCommand();
      EXPECT_EQ(event.Command, 0);
      EXPECT_FALSE(event.DrawNow);
      EXPECT_FALSE(formula::MathError);
      RunProgram(*app);
      ShutdownProgram(std::move(app));
    }
  }
}

}  // namespace
}  // namespace vdx::app
