#pragma once

#include <cstdint>
#include <span>

namespace vdx::app {

class MainApplication;

// A command's case; the command is Event().Command.
using CommandHandler = void (*)(MainApplication&);

// One row of the dispatch table: the commands first..last share a handler.
struct CommandRow {
  std::uint16_t first;
  std::uint16_t last;
  CommandHandler handler;
};

// Every command of the pages, ascending and without overlaps.
std::span<const CommandRow> CommandTable();
// The case of a command, or null when it has none.
CommandHandler FindHandler(std::uint16_t command);

// 173: the event loop ends after this command.
void EndProgram(MainApplication& app);

}  // namespace vdx::app
