#include "systems/ring_disc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/colour.h"
#include "systems/new_system.h"
#include "systems/portable_random.h"

namespace sferion {

std::string RingDiscName(int index, TNameLanguage language) {
  if (index == 0) return InLanguage(language, "Звезда", "Star");
  return InLanguage(language, "Астероид ", "Asteroid ") + std::to_string(index);
}

InitialData RingDisc(int bodies, long double centralMass, long double inner, long double outer, std::uint64_t seed,
                     TNameLanguage language) {
  TPortableRandom random(seed);
  std::vector<TPlacedBody> placed;
  // Display radii: the central body a tenth of the hole, the ring's bodies a couple of pixels
  // when the ring fills the view.
  placed.push_back(PlacedBody(RingDiscName(0, language), PackColor(255, 230, 140), centralMass,
                              std::min(0.1L * inner, 0.03L * outer)));
  const long double mass = centralMass * RingBodyMassRatio;
  const float stored = static_cast<float>(mass);
  const long double mu = GravitationalParameter(placed[0].Record.M, stored);
  for (int k = 1; k < bodies; ++k) {
    // Uniform over the area: the square of the radius is uniform.
    const long double square = inner * inner + (outer * outer - inner * inner) * random.Uniform();
    const long double r = std::sqrt(square);
    const TVector3 d = random.DirectionInPlane();
    const long double speed = std::sqrt(mu / r);
    const int grey = static_cast<int>(random.Uniform(140, 220));
    placed.push_back(PlacedBody(RingDiscName(k, language), PackColor(grey, grey * 9 / 10, grey * 8 / 10), mass,
                                0.004L * outer, {d.X * r, d.Y * r, 0}, {-d.Y * speed, d.X * speed, 0}));
  }
  InitialData data;
  data.Bodies = Centred(std::move(placed));
  data.Observer = ObserverShowing(data.Bodies, 50, DesignedViewAspect);  // the ring at a slant
  return data;
}

}  // namespace sferion
