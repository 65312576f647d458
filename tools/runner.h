// The headless runner: loads an initial-data file, advances it as the window would, and
// writes the final state, a trajectory table and a conservation report.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sferion {

// Exit status: 0 done, 1 bad input or a failed write, 2 bad arguments.
int RunSferion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               bool progressToTerminal);

}  // namespace sferion
