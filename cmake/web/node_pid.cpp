// Emscripten gives every program the same process number; under node each program is a
// process of its own, and names made from getpid must differ between programs running
// side by side.
#include <emscripten.h>
#include <unistd.h>

// clang-format off
EM_JS(int, NodeProcessId, (), {
  return typeof process == 'undefined' ? 42 : process.pid;
});
// clang-format on

extern "C" pid_t getpid(void) {
  return NodeProcessId();
}
