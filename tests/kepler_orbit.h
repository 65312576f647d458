// The two-body problem solved exactly, as the reference that runs of the step are judged
// against: the relative orbit of a bound pair, carried forward in time along its ellipse.
#pragma once

#include <cmath>
#include <numbers>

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

}  // namespace sferion
