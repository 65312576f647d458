/*
 * Sums a system's kinetic and pair potential energy, momentum, centre of mass and momentum scale
 * in long double. Places and speeds come through a callback, so the records and an extended run
 * share one loop. TLastMeasure keeps the last inputs bit for bit and hands back its stored measure
 * while they repeat.
 */
#include "model/conservation.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "model/advance_bodies.h"

namespace sferion {

namespace {

// stateOf(k, p, v) writes body k's place and velocity; it is asked again for every partner j > i,
// so each pair's potential is summed once.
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
      // Two bodies at one place divide by zero: the potential becomes infinite, or NaN when a mass
      // is zero.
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

namespace {

// The 64-bit mantissa and the sign and exponent of an x87 extended value; the bytes past
// them are padding, and differ between equal values.
constexpr std::size_t ExtendedBytes = 10;
// The ten-byte comparison covers the value only in the x87 format; elsewhere the build stops here.
static_assert(std::numeric_limits<long double>::digits == 64);

bool SameBits(const TPhase& a, const TPhase& b) {
  for (int k = 0; k < 3; ++k)
    if (std::memcmp(&a.P[k], &b.P[k], ExtendedBytes) != 0 || std::memcmp(&a.V[k], &b.V[k], ExtendedBytes) != 0)
      return false;
  return true;
}

}  // namespace

bool TLastMeasure::Holds(const TAstrels& bodies, const TPhases* phases) const {
  if (!held_ || bodies.size() != bodies_.size() || (phases != nullptr) != withPhases_) return false;
  // Bytewise over whole 52-byte records, so any change, name bytes past the length included, makes
  // a new state; the empty check keeps memcmp away from null data.
  if (!bodies.empty() && std::memcmp(bodies.data(), bodies_.data(), bodies.size() * sizeof(TAstrel)) != 0) return false;
  if (!phases) return true;
  // phases_ was stored at the stored body count, which equals bodies here and, by Of, phases.
  for (std::size_t k = 0; k < phases->size(); ++k)
    if (!SameBits((*phases)[k], phases_[k])) return false;
  return true;
}

const Conservation& TLastMeasure::Of(const TAstrels& bodies, const TPhases* phases) {
  // As Measure takes them: an extended state of another size is not the run's.
  if (phases && phases->size() != bodies.size()) phases = nullptr;
  if (Holds(bodies, phases)) return measure_;
  measure_ = Measure(bodies, phases);
  ++measures_;
  bodies_ = bodies;
  withPhases_ = phases != nullptr;
  if (phases)
    phases_ = *phases;
  else
    phases_.clear();
  held_ = true;
  return measure_;
}

long double RelativeEnergyChange(const Conservation& start, const Conservation& now) {
  // E₀ = −2 and E = −1.98 give 0.02 / 2 = 0.01; a zero start gives infinity or NaN.
  return (now.Total() - start.Total()) / std::fabs(start.Total());
}

long double RelativeMomentumChange(const Conservation& start, const Conservation& now) {
  long double squared = 0;
  for (int k = 0; k < 3; ++k) squared += (now.Momentum[k] - start.Momentum[k]) * (now.Momentum[k] - start.Momentum[k]);
  // A momentum change of (3, 4, 0) against a scale of 100 gives 5 / 100 = 0.05; with every body at
  // rest at the start, this divides by zero.
  return std::sqrt(squared) / start.MomentumScale;
}

}  // namespace sferion
