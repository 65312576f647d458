// sferion-new: writes a ready system (the solar system on a date, a star cluster, a ring
// about a star, a binary star) as an initial-data file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sferion {

// Exit status: 0 written, 1 the file could not be written, 2 bad arguments (nothing written).
int NewSystem(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace sferion
