#include "model/conservation.h"

#include <cmath>

#include "model/advance_bodies.h"

namespace sferion {

Conservation Measure(const TAstrels& bodies) {
  Conservation c;
  long double mass = 0;
  long double weighted[3] = {};
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const TAstrel& b = bodies[i];
    const long double m = b.M;
    const long double v[3] = {b.V.X, b.V.Y, b.V.Z};
    const long double p[3] = {b.P.X, b.P.Y, b.P.Z};
    c.Kinetic += m * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / 2;
    c.MomentumScale += std::fabs(m) * std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 3; ++k) {
      c.Momentum[k] += m * v[k];
      weighted[k] += m * p[k];
    }
    mass += m;
    for (std::size_t j = i + 1; j < bodies.size(); ++j) {
      const TAstrel& o = bodies[j];
      const long double dx = p[0] - o.P.X, dy = p[1] - o.P.Y, dz = p[2] - o.P.Z;
      c.Potential -= GravitationalConstant * m * o.M / std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  }
  for (int k = 0; k < 3; ++k) c.CentreOfMass[k] = mass != 0 ? weighted[k] / mass : NAN;
  return c;
}

long double RelativeEnergyChange(const Conservation& start, const Conservation& now) {
  return (now.Total() - start.Total()) / std::fabs(start.Total());
}

long double RelativeMomentumChange(const Conservation& start, const Conservation& now) {
  long double squared = 0;
  for (int k = 0; k < 3; ++k) squared += (now.Momentum[k] - start.Momentum[k]) * (now.Momentum[k] - start.Momentum[k]);
  return std::sqrt(squared) / start.MomentumScale;
}

}  // namespace sferion
