// A central body with a ring of light bodies about it.
#pragma once

#include <cstdint>
#include <string>

#include "data/initial_data_file.h"
#include "systems/new_system.h"

namespace sferion {

// Each light body's mass as a fraction of the central one: a large asteroid about the Sun.
// Heavy enough to count in the energy, too light to disturb the circles in a few orbits.
inline constexpr long double RingBodyMassRatio = 1e-10L;

// A central body of `centralMass` (kg) and `bodies` − 1 light bodies on circular orbits about
// it in the plane z = 0, counter-clockwise seen from +z, spread evenly over the area of the
// ring from `inner` to `outer` (m) and at random about it. The set is at rest about its
// centre of mass. The same seed gives the same ring on every machine, named in `language`
// ("Звезда", "Астероид 1", … or "Star", "Asteroid 1", …).
InitialData RingDisc(int bodies, long double centralMass, long double inner, long double outer, std::uint64_t seed,
                     TNameLanguage language = TNameLanguage::Russian);

// The name of the body at `index`: the central one at 0 ("Звезда", "Star"), then the ring's
// ("Астероид 1", "Asteroid 1", …).
std::string RingDiscName(int index, TNameLanguage language);

}  // namespace sferion
