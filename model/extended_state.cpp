#include "model/extended_state.h"

#include <cmath>

#include "model/advance_bodies.h"
#include "model/predictor_corrector.h"
#include "model/vector3.h"

namespace sferion {

namespace {

using Extended = long double;

// Each body's pull from every other, summed in registers. Every pair is met twice, so its
// square root and division are paid twice: storing an 80-bit sum to memory for the partner,
// as a pass over each pair once must, costs more than both.
void Accelerations(const std::vector<Extended>& gm, const TVector3* at, TVector3* acc, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const TVector3 si = at[i];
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

// The extended state as the step's state.
struct TExtendedPhases {
  TPhases& Phases;
  TVector3 Place(std::size_t k) const { return {Phases[k].P[0], Phases[k].P[1], Phases[k].P[2]}; }
  TVector3 Speed(std::size_t k) const { return {Phases[k].V[0], Phases[k].V[1], Phases[k].V[2]}; }
  void Set(std::size_t k, const TVector3& place, const TVector3& speed) {
    Phases[k] = {{place.X, place.Y, place.Z}, {speed.X, speed.Y, speed.Z}};
  }
};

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
  std::vector<Extended> gm(n);
  for (std::size_t k = 0; k < n; ++k) gm[k] = GravitationalConstant * bodies[k].M;
  TExtendedPhases state{phases};
  step::PredictorCorrector<TVector3>(state, n, dt,
                                     [&](const TVector3* at, TVector3* acc) { Accelerations(gm, at, acc, n); });
}

}  // namespace sferion
