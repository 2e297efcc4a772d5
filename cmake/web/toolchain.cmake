# The browser build: Debian's emscripten, with the libraries scripts/web-deps.sh built from
# Debian's sources in VDX_WEB_DEPS. Programs and tests run under node.
set(VDX_WEB_DEPS "" CACHE PATH "Where scripts/web-deps.sh installed the web libraries")
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch"
    CACHE STRING "Runs the node builds of programs and tests")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The compiler checks read this file again without the cache; they need no libraries, and
# must not take pkg-config's path from the build.
if(VDX_WEB_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH "${VDX_WEB_DEPS}")
  # pkg-config finds the web libraries only, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} "${VDX_WEB_DEPS}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
