// A star cluster in equilibrium: Plummer's sphere.
#pragma once

#include <cstdint>
#include <string>

#include "data/initial_data_file.h"
#include "systems/new_system.h"

namespace sferion {

// Radii beyond this many scale radii are drawn again: 98.5 % of the sphere's mass lies
// within them, and a rare star far out would shrink the rest to a dot in "Show all".
inline constexpr double PlummerCutRadius = 10;

// `bodies` stars of equal mass, `totalMass` (kg) in all, sampled from Plummer's sphere of
// scale radius `scaleRadius` (m) as Aarseth, Hénon and Wielen (1974) sample it: the radius
// from the cumulative mass, the speed by rejection from the distribution at that radius,
// both directions isotropic. The set is then moved to its centre of mass at rest and its
// speeds scaled by one factor to virial equilibrium, 2T = |W|, which a finite sample misses
// by a few per cent. The same seed gives the same stars on every machine, named in `language`
// ("Звезда 1", "Star 1", …).
InitialData PlummerCluster(int bodies, long double totalMass, long double scaleRadius, std::uint64_t seed,
                           TNameLanguage language = TNameLanguage::Russian);

// The name of the cluster's star `number`, from 1: "Звезда 7", "Star 7".
std::string ClusterStarName(int number, TNameLanguage language);

}  // namespace sferion
