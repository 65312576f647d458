// The predictor-corrector step, written once over the precision of the state it advances:
// the records' singles, rounded where each value is stored, or extended precision throughout.
// Internal to model/: AdvanceBodies and AdvanceExtended are its two instances.
//
// a = acc(s), s' = s + v·dt + a·dt²/2, b = acc(s'), then with the mean m = (a + b)/2 the place
// s + v·dt + m·dt²/2 and the speed v + m·dt. Every expression is evaluated in 80-bit extended
// precision and converted to the state's type where the records store a value: for extended
// precision that conversion changes nothing, so one text gives both steps.
#pragma once

#include <cstddef>
#include <vector>

namespace sferion::step {

using Extended = long double;

// stored( ((dt × dt) × a) / 2 + ((v × dt) + p) ), for one component.
template <class Real>
Real Drift(Real p, Real v, Real a, Extended dt, Extended dtSquared) {
  return static_cast<Real>((dtSquared * a) / 2 + ((v * dt) + p));
}

template <class Real>
Real Mean(Real a, Real b) {
  return static_cast<Real>((Extended(a) + b) / 2);
}

template <class Real>
Real Kick(Real v, Real a, Extended dt) {
  return static_cast<Real>((a * dt) + v);
}

template <class Vector>
Vector DriftAll(const Vector& p, const Vector& v, const Vector& a, Extended dt, Extended dtSquared) {
  return {Drift(p.X, v.X, a.X, dt, dtSquared), Drift(p.Y, v.Y, a.Y, dt, dtSquared),
          Drift(p.Z, v.Z, a.Z, dt, dtSquared)};
}

// One step of `n` bodies. The state gives each body's Place(k) and Speed(k) as a Vector (X, Y,
// Z of the state's type) and takes both back with Set(k, place, speed); accelerations(at, acc)
// writes every body's pull at the places `at` into `acc`, zero on entry.
template <class Vector, class State, class Accelerations>
void PredictorCorrector(State& state, std::size_t n, Extended dt, Accelerations accelerations) {
  // Allocated before any body changes, so running out of memory leaves the state as it was.
  std::vector<Vector> a(n), at(n), b(n);
  const Extended dtSquared = dt * dt;
  for (std::size_t k = 0; k < n; ++k) at[k] = state.Place(k);
  accelerations(at.data(), a.data());
  for (std::size_t k = 0; k < n; ++k) at[k] = DriftAll(state.Place(k), state.Speed(k), a[k], dt, dtSquared);
  accelerations(at.data(), b.data());
  for (std::size_t k = 0; k < n; ++k) {
    const Vector p = state.Place(k), v = state.Speed(k);
    const Vector mean{Mean(a[k].X, b[k].X), Mean(a[k].Y, b[k].Y), Mean(a[k].Z, b[k].Z)};
    const Vector kicked{Kick(v.X, mean.X, dt), Kick(v.Y, mean.Y, dt), Kick(v.Z, mean.Z, dt)};
    state.Set(k, DriftAll(p, v, mean, dt, dtSquared), kicked);
  }
}

}  // namespace sferion::step
