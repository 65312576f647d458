/*
 * Hands the arguments after the program name to NewSystem once temporaries are set to be removed
 * on signals.
 */
#include <iostream>

#include "data/file_replacement.h"
#include "tools/new_system.h"

int main(int argc, char** argv) {
  sferion::RemoveTemporariesOnSignals();
  return sferion::NewSystem(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
