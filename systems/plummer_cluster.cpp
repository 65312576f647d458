/*
 * Samples a Plummer cluster from one seeded stream, so the order of the draws fixes the stars. For
 * each star the radius comes from an open uniform mass fraction and the speed from rejection
 * sampling, and both directions come from TPortableRandom. After centring, KineticEnergy and
 * PotentialEnergy give T and W. Every velocity is then scaled by √(−W/2T), and Stored rounds the
 * set once.
 */
#include "systems/plummer_cluster.h"

#include <cmath>
#include <string>

#include "model/advance_bodies.h"
#include "model/colour.h"
#include "systems/new_system.h"
#include "systems/portable_random.h"

namespace sferion {

namespace {

// In the units of the model, G = M = a = 1: the radius whose sphere holds the fraction
// `mass` of the whole, r = (mass^(−2/3) − 1)^(−1/2).
double PlummerRadius(double mass) {
  // Example: a mass fraction of 1/8 has cube root 1/2, so 1/(1/4) − 1 = 3 and r = 1/√3 ≈ 0.577
  // scale radii.
  const double root = CubeRoot(mass);
  return 1 / std::sqrt(1 / (root * root) - 1);
}

// The speed at radius r, as a fraction q of the escape speed √2 (1 + r²)^(−1/4): q has
// the density q² (1 − q²)^(7/2), drawn under the bound 0.1 above its peak of 0.092.
double PlummerSpeed(double r, TPortableRandom& random) {
  double q = 0;
  for (;;) {
    q = random.Uniform();
    const double s = 1 - q * q;
    // This is q²(1 − q²)^(7/2), with s^(7/2) taken as s³√s. Its peak lies at q² = 2/9.
    const double g = q * q * s * s * s * std::sqrt(s);
    if (0.1 * random.Uniform() < g) break;
  }
  // The fourth root of 1 + r² is taken as two square roots, staying within the operations that
  // give the same bits everywhere.
  return q * std::sqrt(2.0) / std::sqrt(std::sqrt(1 + r * r));
}

// White to pale yellow, as stars of the main sequence look.
TColor StarColor(TPortableRandom& random) {
  // A warmth from 0 to 79 dims green a third as much as blue: a warmth of 60 gives (255, 235,
  // 195).
  const int warmth = static_cast<int>(random.Uniform(0, 80));
  return PackColor(255, 255 - warmth / 3, 255 - warmth);
}

long double KineticEnergy(const std::vector<TPlacedBody>& bodies) {
  long double kinetic = 0;
  for (const TPlacedBody& body : bodies) {
    const TVector3& v = body.Velocity;
    kinetic += body.Record.M * (v.X * v.X + v.Y * v.Y + v.Z * v.Z) / 2;
  }
  return kinetic;
}

long double PotentialEnergy(const std::vector<TPlacedBody>& bodies) {
  long double potential = 0;
  for (std::size_t i = 0; i < bodies.size(); ++i)
    for (std::size_t j = i + 1; j < bodies.size(); ++j) {
      const TVector3& a = bodies[i].Position;
      const TVector3& b = bodies[j].Position;
      const long double dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
      potential -=
          GravitationalConstant * bodies[i].Record.M * bodies[j].Record.M / std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  return potential;
}

}  // namespace

std::string ClusterStarName(int number, TNameLanguage language) {
  return InLanguage(language, "Звезда ", "Star ") + std::to_string(number);
}

InitialData PlummerCluster(int bodies, long double totalMass, long double scaleRadius, std::uint64_t seed,
                           TNameLanguage language) {
  TPortableRandom random(seed);
  const long double speedUnit = std::sqrt(GravitationalConstant * totalMass / scaleRadius);
  std::vector<TPlacedBody> placed;
  for (int k = 1; k <= bodies; ++k) {
    double r = 0;
    // OpenUniform never gives 0 or 1. A fraction of 1 would make 1/√0 an infinite radius, and 0
    // would give radius 0.
    do r = PlummerRadius(random.OpenUniform());
    while (r > PlummerCutRadius);
    const TVector3 where = random.Direction();
    const long double speed = PlummerSpeed(r, random) * speedUnit;
    const TVector3 heading = random.Direction();
    const long double distance = r * scaleRadius;
    placed.push_back(PlacedBody(ClusterStarName(k, language), StarColor(random), totalMass / bodies,
                                0.03L * scaleRadius, {where.X * distance, where.Y * distance, where.Z * distance},
                                {heading.X * speed, heading.Y * speed, heading.Z * speed}));
  }
  MoveToCentreOfMass(placed);
  const long double kinetic = KineticEnergy(placed), potential = PotentialEnergy(placed);
  // A lone star is centred to rest, so T = 0 and no scale applies. Otherwise the factor makes
  // 2T·scale² = −W.
  if (kinetic > 0 && potential < 0) {
    const long double scale = std::sqrt(-potential / (2 * kinetic));
    for (TPlacedBody& body : placed)
      body.Velocity = {body.Velocity.X * scale, body.Velocity.Y * scale, body.Velocity.Z * scale};
  }
  InitialData data;
  data.Bodies = Stored(placed);
  data.Observer = ObserverShowing(data.Bodies, 0, DesignedViewAspect);
  return data;
}

}  // namespace sferion
