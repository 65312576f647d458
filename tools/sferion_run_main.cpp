#include <unistd.h>

#include <iostream>

#include "data/file_replacement.h"
#include "tools/runner.h"

using namespace sferion;

int main(int argc, char** argv) {
  RemoveTemporariesOnSignals();
  return RunSferion(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                    TProgressOptions{.ToTerminal = ::isatty(STDERR_FILENO) == 1});
}
