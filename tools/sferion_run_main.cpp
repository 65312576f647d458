#include <unistd.h>

#include <iostream>

#include "file_replacement.h"
#include "runner.h"

int main(int argc, char** argv) {
  RemoveTemporariesOnSignals();
  return RunSferion(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, ::isatty(STDERR_FILENO));
}
