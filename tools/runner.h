// The headless runner: loads an initial-data file, advances it as the window would, and
// writes the final state, a trajectory table and a conservation report.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace sferion {

// Where and when the progress bar shows on the error stream: only where someone watches a
// terminal, and only once the run has lasted a while, so that a short run prints nothing.
struct TProgressOptions {
  bool ToTerminal = false;
  std::chrono::milliseconds Delay = std::chrono::seconds(1);
};

// Exit status: 0 done, 1 bad input or a failed write (the report's included), 2 bad
// arguments, 3 a final state that is not all numbers (its outputs written all the same).
int RunSferion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               const TProgressOptions& progress = {});

}  // namespace sferion
