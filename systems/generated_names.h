// Every name the generators of ready systems give their bodies, for what has to show any of
// them whole: the body table's name column.
#pragma once

#include <string>
#include <vector>

#include "systems/new_system.h"

namespace sferion {

// The names in `language` of the bodies of every generator, with as many bodies as the
// program takes.
std::vector<std::string> GeneratedNames(TNameLanguage language);

}  // namespace sferion
