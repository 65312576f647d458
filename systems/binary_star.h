// Two stars on a Keplerian orbit about their centre of mass.
#pragma once

#include <string>

#include "data/initial_data_file.h"
#include "systems/new_system.h"

namespace sferion {

// Stars of `mass1` and `mass2` (kg) at the pericentre of a relative orbit of semi-major axis
// `semiMajorAxis` (m) and eccentricity 0 ≤ e < 1 in the plane z = 0, the pericentre along +x
// and the motion counter-clockwise seen from +z; the pair's centre of mass at rest at the
// origin. μ is the program's G times the stored masses, so that the period the program runs
// is 2π √(a³/μ). The stars are named in `language`.
InitialData BinaryStar(long double mass1, long double mass2, long double semiMajorAxis, long double eccentricity,
                       TNameLanguage language = TNameLanguage::Russian);

// The name of the first (`star` 0) or the second star in `language`: "Звезда А", "Star B".
std::string BinaryStarName(int star, TNameLanguage language);

}  // namespace sferion
