#include "model/extended_state.h"

#include <cmath>

#include "model/advance_bodies.h"

namespace sferion {

namespace {

using Extended = long double;

struct Vector3 {
  Extended X = 0, Y = 0, Z = 0;
};

// Each body's pull from every other, summed in registers. Every pair is met twice, so its
// square root and division are paid twice: storing an 80-bit sum to memory for the partner,
// as a pass over each pair once must, costs more than both.
void Accelerations(const std::vector<Extended>& gm, const Vector3* at, Vector3* acc, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3 si = at[i];
    Extended ax = 0, ay = 0, az = 0;
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const Extended dx = at[j].X - si.X, dy = at[j].Y - si.Y, dz = at[j].Z - si.Z;
      const Extended squared = (dx * dx + dy * dy) + dz * dz;
      const Extended pull = gm[j] / (squared * __builtin_sqrtl(squared));
      ax += pull * dx;
      ay += pull * dy;
      az += pull * dz;
    }
    acc[i] = {ax, ay, az};
  }
}

Extended Drift(Extended p, Extended v, Extended a, Extended dt, Extended dtSquared) {
  return (dtSquared * a) / 2 + ((v * dt) + p);
}

}  // namespace

std::string_view PrecisionName(TPrecision precision) {
  return precision == TPrecision::Extended ? "extended" : "single";
}

TPhases PhasesOf(const TAstrels& bodies) {
  TPhases phases(bodies.size());
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const TAstrel& b = bodies[k];
    phases[k] = {{b.P.X, b.P.Y, b.P.Z}, {b.V.X, b.V.Y, b.V.Z}};
  }
  return phases;
}

void StoreSingles(const TPhases& phases, TAstrels& bodies) {
  for (std::size_t k = 0; k < bodies.size() && k < phases.size(); ++k) {
    const TPhase& s = phases[k];
    bodies[k].P = {static_cast<float>(s.P[0]), static_cast<float>(s.P[1]), static_cast<float>(s.P[2])};
    bodies[k].V = {static_cast<float>(s.V[0]), static_cast<float>(s.V[1]), static_cast<float>(s.V[2])};
  }
}

void AdvanceExtended(TPhases& phases, const TAstrels& bodies, Extended dt) {
  const std::size_t n = phases.size();
  // Allocated before any body changes, so running out of memory leaves the state as it was.
  std::vector<Vector3> at(n), a(n), b(n);
  std::vector<Extended> gm(n);
  for (std::size_t k = 0; k < n; ++k) {
    gm[k] = GravitationalConstant * bodies[k].M;
    at[k] = {phases[k].P[0], phases[k].P[1], phases[k].P[2]};
  }
  const Extended dtSquared = dt * dt;
  Accelerations(gm, at.data(), a.data(), n);
  for (std::size_t k = 0; k < n; ++k) {
    const TPhase& s = phases[k];
    at[k] = {Drift(s.P[0], s.V[0], a[k].X, dt, dtSquared), Drift(s.P[1], s.V[1], a[k].Y, dt, dtSquared),
             Drift(s.P[2], s.V[2], a[k].Z, dt, dtSquared)};
  }
  Accelerations(gm, at.data(), b.data(), n);
  for (std::size_t k = 0; k < n; ++k) {
    TPhase& s = phases[k];
    const Extended mean[3] = {(a[k].X + b[k].X) / 2, (a[k].Y + b[k].Y) / 2, (a[k].Z + b[k].Z) / 2};
    for (int c = 0; c < 3; ++c) {
      s.P[c] = Drift(s.P[c], s.V[c], mean[c], dt, dtSquared);
      s.V[c] = (mean[c] * dt) + s.V[c];
    }
  }
}

}  // namespace sferion
