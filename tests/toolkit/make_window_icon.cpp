// Writes the program's window.ico: make_window_icon PATH.
#include <fstream>
#include <iostream>

#include "toolkit/icon_file.h"
#include "window_icon_art.h"

// Returns 2 for a wrong call and 1 when encoding or writing fails. The picture is encoded before
// the file is opened, so a refused picture leaves an existing file untouched.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_window_icon PATH\n";
    return 2;
  }
  const auto file = vdx::toolkit::EncodeIcon(vdx::toolkit::WindowIconImage());
  if (!file) {
    std::cerr << "the picture cannot be stored as an icon file\n";
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file->data()),
            static_cast<std::streamsize>(file->size()));
  // Closed before the check, so errors while flushing count too.
  out.close();
  if (!out) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
