/*
 * Moves a run's state between the single-precision records and long double phases, and steps those
 * phases with the shared predictor-corrector. TExtendedPhases holds a reference to the caller's
 * vector, so the step reads places and speeds through Place and Speed and writes each body's new
 * state straight back through Set. The three Advance functions build the same step and differ only
 * in the routine that fills the accelerations at the places it is given.
 */
#include "model/extended_state.h"

#include <cmath>

#include "model/advance_bodies.h"
#include "model/extended_gravity.h"
#include "model/predictor_corrector.h"
#include "model/vector3.h"

namespace sferion {

namespace {

using Extended = long double;

// The extended state as the step's state.
struct TExtendedPhases {
  // A reference: Set overwrites the caller's phases in place.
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
  // Stops at the shorter of the two; records past it keep their values.
  for (std::size_t k = 0; k < bodies.size() && k < phases.size(); ++k) {
    const TPhase& s = phases[k];
    bodies[k].P = {static_cast<float>(s.P[0]), static_cast<float>(s.P[1]), static_cast<float>(s.P[2])};
    bodies[k].V = {static_cast<float>(s.V[0]), static_cast<float>(s.V[1]), static_cast<float>(s.V[2])};
  }
}

namespace {

template <class Accelerations>
void Step(TPhases& phases, Extended dt, Accelerations accelerations) {
  // Covers phases.size() bodies; the lambda gets the places to evaluate and the array to fill.
  TExtendedPhases state{phases};
  step::PredictorCorrector<TVector3>(state, phases.size(), dt, accelerations);
}

}  // namespace

void AdvanceExtended(TPhases& phases, const TAstrels& bodies, Extended dt) {
  Step(phases, dt, [&](const TVector3* at, TVector3* acc) { ExtendedAccelerations(bodies, at, acc); });
}

void AdvanceExtendedWith(const TExtendedPassEntry& pass, int threads, TPhases& phases, const TAstrels& bodies,
                         Extended dt) {
  Step(phases, dt, [&](const TVector3* at, TVector3* acc) { ExtendedAccelerations(pass, threads, bodies, at, acc); });
}

void AdvanceExtendedX87(TPhases& phases, const TAstrels& bodies, Extended dt) {
  Step(phases, dt, [&](const TVector3* at, TVector3* acc) { ExtendedAccelerationsX87(bodies, at, acc); });
}

}  // namespace sferion
