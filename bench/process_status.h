// The memory figures of this process that the kernel reports, for the memory benches.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace sferion {

// A line of /proc/self/status in kB, such as "VmRSS"; -1 where there is none.
inline long StatusKilobytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

}  // namespace sferion
