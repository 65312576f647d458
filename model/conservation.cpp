#include "model/conservation.h"

#include <cmath>

#include "model/advance_bodies.h"

namespace sferion {

namespace {

template <typename StateOf>
Conservation MeasureWith(const TAstrels& bodies, StateOf stateOf) {
  Conservation c;
  long double mass = 0;
  long double weighted[3] = {};
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const TAstrel& b = bodies[i];
    const long double m = b.M;
    long double p[3], v[3];
    stateOf(i, p, v);
    c.Kinetic += m * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / 2;
    c.MomentumScale += std::fabs(m) * std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 3; ++k) {
      c.Momentum[k] += m * v[k];
      weighted[k] += m * p[k];
    }
    mass += m;
    for (std::size_t j = i + 1; j < bodies.size(); ++j) {
      long double q[3], w[3];
      stateOf(j, q, w);
      const long double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
      c.Potential -= GravitationalConstant * m * bodies[j].M / std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  }
  for (int k = 0; k < 3; ++k) c.CentreOfMass[k] = mass != 0 ? weighted[k] / mass : NAN;
  return c;
}

}  // namespace

Conservation Measure(const TAstrels& bodies, const TPhases* phases) {
  if (phases && phases->size() == bodies.size())
    return MeasureWith(bodies, [&](std::size_t k, long double* p, long double* v) {
      const TPhase& s = (*phases)[k];
      for (int c = 0; c < 3; ++c) {
        p[c] = s.P[c];
        v[c] = s.V[c];
      }
    });
  return MeasureWith(bodies, [&](std::size_t k, long double* p, long double* v) {
    const TAstrel& b = bodies[k];
    p[0] = b.P.X, p[1] = b.P.Y, p[2] = b.P.Z;
    v[0] = b.V.X, v[1] = b.V.Y, v[2] = b.V.Z;
  });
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
