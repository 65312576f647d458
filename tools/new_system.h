// sferion-new: writes a ready system (the solar system on a date, a star cluster, a ring
// about a star, a binary star) as an initial-data file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "systems/new_system.h"

namespace sferion {

// The language of the bodies' names when --lang is not given, from the locale's variables as
// the environment holds them (null where unset): the first of them set and not empty decides,
// Russian where it starts with "ru", English for any other and where none is set.
TNameLanguage LocaleNameLanguage(const char* lcAll, const char* lcMessages, const char* lang);

// Exit status: 0 written, 1 the file could not be written, 2 bad arguments (nothing written).
int NewSystem(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace sferion
