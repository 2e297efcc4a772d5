#pragma once

#include <gtest/gtest.h>

// What some tests need and WebAssembly under node does not have; there they skip, saying
// why.
#ifdef __EMSCRIPTEN__
#define VDX_SKIP_IN_WEB_BUILD(reason) GTEST_SKIP() << (reason)
#else
#define VDX_SKIP_IN_WEB_BUILD(reason) static_cast<void>(0)
#endif

#define VDX_NEEDS_FIFOS() \
  VDX_SKIP_IN_WEB_BUILD("needs named pipes, which node's file system under WebAssembly lacks")
#define VDX_NEEDS_FILE_SIZE_LIMIT() \
  VDX_SKIP_IN_WEB_BUILD("needs fork and setrlimit, which WebAssembly lacks")
#define VDX_NEEDS_PROCESSES() VDX_SKIP_IN_WEB_BUILD("starts a program, which WebAssembly cannot")
#define VDX_NEEDS_OTHER_USERS() \
  VDX_SKIP_IN_WEB_BUILD("needs fork and user accounts, which WebAssembly lacks")
#define VDX_NEEDS_BYTE_FILE_NAMES() \
  VDX_SKIP_IN_WEB_BUILD("needs a file name that is not UTF-8, which node cannot make")
