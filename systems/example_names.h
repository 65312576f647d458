// The shipped examples name their bodies in Russian, and their files stay so: files saved
// from them and compared with them rely on it. An English interface shows the same bodies
// by the English names that the generators of ready systems give them.
#pragma once

#include <string>

#include "model/bodies.h"
#include "systems/new_system.h"

namespace sferion {

// A body of a shipped example by its name in `language`: the Sun, the planets and the Moon,
// the stars of the binary and of the cluster, the three of the figure-eight. Any other name,
// and any name in Russian, stays as it is.
std::string ExampleBodyName(const std::string& name, TNameLanguage language);

// Every body of an example's set so named.
void NameExampleBodies(TAstrels& bodies, TNameLanguage language);

}  // namespace sferion
