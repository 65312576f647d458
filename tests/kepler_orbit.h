// The two-body problem solved exactly, as the reference that runs of the step are judged
// against: the relative orbit of a bound pair, carried forward in time along its ellipse;
// and the moon's orbit by which the tests and the README's table judge the two precisions.
#pragma once

#include <cmath>
#include <numbers>

#include "model/advance_bodies.h"
#include "model/run.h"
#include "test_bodies.h"

namespace sferion {

struct TKeplerState {
  long double R[3] = {};  // m, relative place
  long double V[3] = {};  // m/s, relative speed
};

inline long double Dot(const long double (&a)[3], const long double (&b)[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline long double Length(const long double (&a)[3]) { return std::sqrt(Dot(a, a)); }

// The semi-major axis of a relative state under the gravitational parameter mu.
inline long double SemiMajorAxis(const TKeplerState& s, long double mu) {
  return 1 / (2 / Length(s.R) - Dot(s.V, s.V) / mu);
}

inline long double Period(const TKeplerState& s, long double mu) {
  const long double a = SemiMajorAxis(s, mu);
  return 2 * std::numbers::pi_v<long double> * std::sqrt(a * a * a / mu);
}

// The eccentricity vector, pointing at the pericentre.
inline void Eccentricity(const TKeplerState& s, long double mu, long double (&e)[3]) {
  const long double r = Length(s.R), rv = Dot(s.R, s.V), vv = Dot(s.V, s.V);
  for (int k = 0; k < 3; ++k) e[k] = ((vv - mu / r) * s.R[k] - rv * s.V[k]) / mu;
}

// The state `t` seconds later on a bound orbit: Kepler's equation in the difference of
// eccentric anomalies, then the Lagrange coefficients.
inline TKeplerState KeplerAfter(const TKeplerState& s, long double mu, long double t) {
  const long double a = SemiMajorAxis(s, mu), r0 = Length(s.R);
  const long double sigma = Dot(s.R, s.V) / std::sqrt(mu), n = std::sqrt(mu / (a * a * a));
  const long double mean = std::fmod(n * t, 2 * std::numbers::pi_v<long double>);
  long double dE = mean;
  for (int k = 0; k < 60; ++k) {
    const long double f = dE + sigma / std::sqrt(a) * (1 - std::cos(dE)) - (1 - r0 / a) * std::sin(dE) - mean;
    const long double df = 1 + sigma / std::sqrt(a) * std::sin(dE) - (1 - r0 / a) * std::cos(dE);
    dE -= f / df;
  }
  const long double r = a + (r0 - a) * std::cos(dE) + sigma * std::sqrt(a) * std::sin(dE);
  const long double f = 1 - a / r0 * (1 - std::cos(dE));
  const long double g = mean / n + std::sqrt(a * a * a / mu) * (std::sin(dE) - dE);
  const long double fDot = -std::sqrt(mu * a) / (r * r0) * std::sin(dE);
  const long double gDot = 1 - a / r * (1 - std::cos(dE));
  TKeplerState after;
  for (int k = 0; k < 3; ++k) {
    after.R[k] = f * s.R[k] + g * s.V[k];
    after.V[k] = fDot * s.R[k] + gDot * s.V[k];
  }
  return after;
}

// A light moon on an eccentric orbit round a planet of the Earth's mass, the pair standing
// at the Earth's distance from the origin: its place there has a last unit of 8 km, while
// the moon moves some 40 km a step of 6 s about the planet.
struct TMoonOrbit {
  static constexpr float Far = 1e11f;
  TAstrels Bodies;
  long double Mu = 0;
  TKeplerState Start;

  TMoonOrbit() {
    const float planet = 6e24f, moon = 1e20f;
    const long double periapsis = 1e7, e = 0.5;
    Mu = GravitationalConstant * (static_cast<long double>(planet) + moon);
    const float speed = static_cast<float>(std::sqrt(Mu * (1 + e) / periapsis));
    // The planet moves against the moon so that the pair's centre stands still.
    const float recoil = -speed * moon / planet;
    Bodies = {MakeBody(planet, {Far, 0, 0}, {0, recoil, 0}), MakeBody(moon, {Far + 1e7f, 0, 0}, {0, speed, 0})};
    Start = Relative(Bodies);
  }

  static TKeplerState Relative(const TAstrels& b) {
    return {{static_cast<long double>(b[1].P.X) - b[0].P.X, static_cast<long double>(b[1].P.Y) - b[0].P.Y,
             static_cast<long double>(b[1].P.Z) - b[0].P.Z},
            {static_cast<long double>(b[1].V.X) - b[0].V.X, static_cast<long double>(b[1].V.Y) - b[0].V.Y,
             static_cast<long double>(b[1].V.Z) - b[0].V.Z}};
  }
  static TKeplerState Relative(const TPhases& s) {
    TKeplerState r;
    for (int k = 0; k < 3; ++k) {
      r.R[k] = s[1].P[k] - s[0].P[k];
      r.V[k] = s[1].V[k] - s[0].V[k];
    }
    return r;
  }
};

struct TOrbitError {
  long double Place = 0;      // |r − r_exact| / a after about one period
  long double Periapsis = 0;  // rad the pericentre turned
};

inline TOrbitError AfterOnePeriod(TPrecision precision, int slider) {
  const TMoonOrbit orbit;
  TAstrels bodies = orbit.Bodies;
  TRun run;
  run.Commit(bodies);
  run.SetPrecision(precision);
  const float dt = StepLength(slider);
  const auto steps = static_cast<int>(Period(orbit.Start, orbit.Mu) / dt);
  run.Advance(bodies, dt, steps);
  const TKeplerState end = run.Phases() ? TMoonOrbit::Relative(*run.Phases()) : TMoonOrbit::Relative(bodies);
  const TKeplerState exact = KeplerAfter(orbit.Start, orbit.Mu, static_cast<long double>(steps) * dt);
  long double miss[3];
  for (int k = 0; k < 3; ++k) miss[k] = end.R[k] - exact.R[k];
  long double e0[3], e1[3];
  Eccentricity(orbit.Start, orbit.Mu, e0);
  Eccentricity(end, orbit.Mu, e1);
  return {Length(miss) / SemiMajorAxis(orbit.Start, orbit.Mu),
          std::fabs(std::atan2(e1[1], e1[0]) - std::atan2(e0[1], e0[0]))};
}

}  // namespace sferion
