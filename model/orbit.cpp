/*
 * Converts between a two-body relative state and Keplerian elements in long double, and places a
 * new body on an orbit about another. StateFromElements builds position and velocity in the
 * orbit's own plane from p, e and ν, then turns both into the reference frame with Turned.
 * ElementsFromState reads a, e, q and the period from energy, angular momentum h and r·v, then the
 * angles from h's direction. CircularBelow and EquatorialBelow decide which angles become 0 and
 * pass their part on to the next. OrbitOfPair widens the stored single values before subtracting,
 * and BodyOnOrbit rounds each sum back to single once.
 */
#include "model/orbit.h"

#include <cmath>
#include <limits>

#include "model/advance_bodies.h"
#include "model/astronomical_units.h"
#include "model/body_name.h"

namespace sferion {

namespace {

TVector3 Cross(const TVector3& a, const TVector3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
long double Dot(const TVector3& a, const TVector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
long double Length(const TVector3& a) { return std::sqrt(Dot(a, a)); }
TVector3 Scaled(const TVector3& a, long double s) { return {a.X * s, a.Y * s, a.Z * s}; }
TVector3 Difference(const TVector3& a, const TVector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

// An angle in [0, 2π).
long double Normalized(long double angle) {
  // fmod keeps the sign of its argument, so a negative remainder is lifted by 2π: −π/2 gives 3π/2.
  angle = std::fmod(angle, 2 * PiL);
  return angle < 0 ? angle + 2 * PiL : angle;
}

// The perifocal frame turned into the reference frame: R3(Ω) R1(i) R3(ω) applied to (x, y, 0).
TVector3 Turned(long double x, long double y, const TOrbitalElements& e) {
  const long double cosO = std::cos(e.AscendingNode), sinO = std::sin(e.AscendingNode);
  const long double cosI = std::cos(e.Inclination), sinI = std::sin(e.Inclination);
  const long double cosW = std::cos(e.ArgumentOfPericentre), sinW = std::sin(e.ArgumentOfPericentre);
  const long double x1 = cosW * x - sinW * y, y1 = sinW * x + cosW * y;  // R3(ω)
  const long double y2 = cosI * y1, z2 = sinI * y1;                      // R1(i)
  return {cosO * x1 - sinO * y2, sinO * x1 + cosO * y2, z2};             // R3(Ω)
}

TVector3 Extended(const T3DPoint& p) { return {p.X, p.Y, p.Z}; }

}  // namespace

long double GravitationalParameter(long double mass1, long double mass2) {
  return GravitationalConstant * (mass1 + mass2);
}

TOrbitalElements CircularOrbit(long double radius, long double trueAnomaly) {
  TOrbitalElements elements;
  elements.SemiMajorAxis = radius;
  elements.TrueAnomaly = trueAnomaly;
  return elements;
}

TStateVector StateFromElements(const TOrbitalElements& elements, long double mu) {
  const long double e = elements.Eccentricity;
  // (1 − e)(1 + e) rather than 1 − e²: near e = 1 the square would lose the digits of 1 − e.
  const long double p = elements.SemiMajorAxis * (1 - e) * (1 + e);
  const long double cosNu = std::cos(elements.TrueAnomaly), sinNu = std::sin(elements.TrueAnomaly);
  const long double r = p / (1 + e * cosNu);
  // The plane's velocity is √(μ/p)·(−sin ν, e + cos ν). For a circle at ν = 0 that gives position
  // (r, 0) and velocity (0, √(μ/r)).
  const long double speed = std::sqrt(mu / p);
  return {Turned(r * cosNu, r * sinNu, elements), Turned(-speed * sinNu, speed * (e + cosNu), elements)};
}

TOsculatingOrbit ElementsFromState(const TStateVector& state, long double mu) {
  const TVector3& r = state.Position;
  const TVector3& v = state.Velocity;
  const TVector3 h = Cross(r, v);
  const long double radius = Length(r), hLength = Length(h), rv = Dot(r, v);
  // This is the energy per unit reduced mass. Zero marks a parabola, which 607 gives an infinite a
  // instead of dividing by zero.
  const long double energy = Dot(v, v) / 2 - mu / radius;

  TOsculatingOrbit orbit;
  TOrbitalElements& elements = orbit.Elements;
  elements.SemiMajorAxis = energy == 0 ? std::numeric_limits<long double>::infinity() : -mu / (2 * energy);
  // e sin ν and e cos ν from h and r·v: well conditioned for every e, and zero together
  // only on a circle.
  const long double p = hLength * hLength / mu;
  // On a circle r·v = 0 and p = r, so both terms are 0 and hypot gives e = 0.
  const long double eSinNu = rv * hLength / (mu * radius), eCosNu = p / radius - 1;
  elements.Eccentricity = std::hypot(eSinNu, eCosNu);
  // p/(1 + e) equals a(1 − e) but stays finite where a is infinite.
  orbit.PericentreDistance = p / (1 + elements.Eccentricity);
  orbit.Period =
      elements.Eccentricity < 1 && energy < 0
          ? 2 * PiL * std::sqrt(elements.SemiMajorAxis * elements.SemiMajorAxis * elements.SemiMajorAxis / mu)
          : std::numeric_limits<long double>::infinity();
  // The negated test also catches a NaN length, not only zero.
  if (!(hLength > 0)) {
    constexpr long double none = std::numeric_limits<long double>::quiet_NaN();
    elements.Inclination = elements.AscendingNode = elements.ArgumentOfPericentre = elements.TrueAnomaly = none;
    return orbit;
  }

  const long double across = std::hypot(h.X, h.Y);
  elements.Inclination = std::atan2(across, h.Z);
  // An orbit at i = 180° counts as equatorial here as well, since only h's sideways part is
  // compared.
  const bool equatorial = across <= EquatorialBelow * hLength;
  // The node lies along z × h = (−h.Y, h.X, 0), which gives this atan2 order.
  elements.AscendingNode = equatorial ? 0 : Normalized(std::atan2(h.X, -h.Y));
  // The node's direction and the one a quarter turn on in the plane, in the sense of motion.
  const TVector3 node = {std::cos(elements.AscendingNode), std::sin(elements.AscendingNode), 0};
  // The unit normal crossed with the node direction gives the in-plane direction a quarter turn on
  // in the sense of motion, so atan2 measures the argument of latitude from the node.
  const TVector3 ahead = Cross(Scaled(h, 1 / hLength), node);
  const long double argumentOfLatitude = std::atan2(Dot(r, ahead), Dot(r, node));
  // ω keeps its default 0 here, and ν takes the whole argument of latitude.
  if (elements.Eccentricity <= CircularBelow) {
    elements.Eccentricity = 0;
    elements.TrueAnomaly = Normalized(argumentOfLatitude);
  } else {
    elements.TrueAnomaly = Normalized(std::atan2(eSinNu, eCosNu));
    elements.ArgumentOfPericentre = Normalized(argumentOfLatitude - elements.TrueAnomaly);
  }
  return orbit;
}

TOsculatingOrbit OrbitOfPair(const TAstrel& central, const TAstrel& body) {
  // Differences are taken in extended so that nearby bodies' offsets are not rounded in single.
  const TStateVector relative = {Difference(Extended(body.P), Extended(central.P)),
                                 Difference(Extended(body.V), Extended(central.V))};
  return ElementsFromState(relative, GravitationalParameter(central.M, body.M));
}

TAstrel BodyOnOrbit(const TAstrel& central, const TStateVector& relative, float mass, float radius,
                    std::string_view name, TColor color) {
  // The sum is formed in long double and rounded to float once.
  auto sum = [](float centre, long double offset) { return static_cast<float>(centre + offset); };
  TAstrel body;
  body.Color = color;
  body.Name = EncodeName(name);
  body.M = mass;
  body.R = radius;
  body.P = {sum(central.P.X, relative.Position.X), sum(central.P.Y, relative.Position.Y),
            sum(central.P.Z, relative.Position.Z)};
  body.V = {sum(central.V.X, relative.Velocity.X), sum(central.V.Y, relative.Velocity.Y),
            sum(central.V.Z, relative.Velocity.Z)};
  return body;
}

}  // namespace sferion
