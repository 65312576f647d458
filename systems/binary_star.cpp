#include "systems/binary_star.h"

#include <algorithm>

#include "model/colour.h"
#include "systems/new_system.h"
#include "systems/portable_random.h"

namespace sferion {

std::string BinaryStarName(int star, TNameLanguage language) {
  return star == 0 ? InLanguage(language, "Звезда А", "Star A") : InLanguage(language, "Звезда Б", "Star B");
}

InitialData BinaryStar(long double mass1, long double mass2, long double semiMajorAxis, long double eccentricity,
                       TNameLanguage language) {
  const float m1 = static_cast<float>(mass1), m2 = static_cast<float>(mass2);
  const long double total = static_cast<long double>(m1) + m2;
  TOrbitalElements elements;
  elements.SemiMajorAxis = semiMajorAxis;
  elements.Eccentricity = eccentricity;
  const TStateVector relative = StateFromElements(elements, GravitationalParameter(m1, m2));
  // Display radii: the heavier star a tenth of the closest approach, the other by the cube
  // root of the mass ratio, as stars of one density would be.
  const long double pericentre = semiMajorAxis * (1 - eccentricity);
  const long double heavier = std::max(m1, m2);
  auto radius = [&](float m) { return 0.1L * pericentre * CubeRoot(static_cast<double>(m / heavier)); };
  auto share = [](const TVector3& v, long double f) { return TVector3{v.X * f, v.Y * f, v.Z * f}; };
  std::vector<TPlacedBody> placed = {
      PlacedBody(BinaryStarName(0, language), PackColor(255, 240, 200), m1, radius(m1),
                 share(relative.Position, -m2 / total), share(relative.Velocity, -m2 / total)),
      PlacedBody(BinaryStarName(1, language), PackColor(255, 150, 80), m2, radius(m2),
                 share(relative.Position, m1 / total), share(relative.Velocity, m1 / total)),
  };
  InitialData data;
  data.Bodies = Centred(placed);
  // The view fits the orbit, not only the closest approach: both stars at apocentre too.
  std::vector<TPlacedBody> apocentre = placed;
  for (TPlacedBody& body : apocentre) {
    const long double f = -(1 + eccentricity) / (1 - eccentricity);
    body.Position = share(body.Position, f);
  }
  data.Observer = ObserverShowing(data.Bodies, 0, DesignedViewAspect, Stored(apocentre));
  return data;
}

}  // namespace sferion
