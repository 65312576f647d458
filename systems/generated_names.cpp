/*
 * Collects every name the generators can give in one language. The order is the solar system, the
 * binary's two stars, cluster stars numbered 1 to MaxBodies, then ring bodies indexed 0 to
 * MaxBodies − 1.
 */
#include "systems/generated_names.h"

#include "model/bodies.h"
#include "systems/binary_star.h"
#include "systems/plummer_cluster.h"
#include "systems/ring_disc.h"
#include "systems/solar_system.h"

namespace sferion {

std::vector<std::string> GeneratedNames(TNameLanguage language) {
  std::vector<std::string> names = SolarSystemNames(language);
  for (int star = 0; star < 2; ++star) names.push_back(BinaryStarName(star, language));
  const int most = static_cast<int>(MaxBodies);
  for (int number = 1; number <= most; ++number) names.push_back(ClusterStarName(number, language));
  for (int index = 0; index < most; ++index) names.push_back(RingDiscName(index, language));
  return names;
}

}  // namespace sferion
