/*
 * Runs the command line through RunCalc under the environment's character locale.
 */
#include <clocale>
#include <iostream>

#include "main/calc_commands.h"

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  return vdx::calc::RunCalc(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
