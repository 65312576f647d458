// Keplerian orbits: the elements of a two-body orbit and the relative place and velocity
// they give, both ways, in extended precision.
//
// Angles are in radians, in the frame of the bodies' coordinates: the reference plane is
// z = 0 and the reference direction +x. Where an angle is undefined it is given as 0 and
// the next angle along the orbit takes its part, so that a round trip comes back to the
// same state:
//   i = 0 or 180°: the node is undefined; Ω = 0 and ω is measured from +x (in the sense of
//     the motion, which for i = 180° is clockwise seen from +z);
//   e = 0: the pericentre is undefined; ω = 0 and ν is measured from the node (or from +x
//     where the node is undefined too).
#pragma once

#include <string_view>

#include "model/bodies.h"
#include "model/vector3.h"

namespace sferion {

// The place and velocity of one body relative to another (m, m/s).
struct TStateVector {
  TVector3 Position;
  TVector3 Velocity;
};

struct TOrbitalElements {
  long double SemiMajorAxis = 0;         // a, m; negative for a hyperbola
  long double Eccentricity = 0;          // e ≥ 0; below 1 for an ellipse
  long double Inclination = 0;           // i, 0 to π
  long double AscendingNode = 0;         // Ω, longitude of the ascending node
  long double ArgumentOfPericentre = 0;  // ω
  long double TrueAnomaly = 0;           // ν
};

// The elements of an orbit measured from a state, with what follows from them.
struct TOsculatingOrbit {
  TOrbitalElements Elements;
  long double PericentreDistance = 0;  // q = a(1 − e), m
  long double Period = 0;              // 2π √(a³/μ), s; an infinity for an orbit that is not bound
};

// Below these, e and sin i count as zero and the angles they define as undefined.
inline constexpr long double CircularBelow = 1e-15L;
inline constexpr long double EquatorialBelow = 1e-15L;

// μ = G (m1 + m2) with the program's G: what the relative motion of two bodies obeys.
long double GravitationalParameter(long double mass1, long double mass2);

// A circle of `radius` in the reference plane, the body at `trueAnomaly` from +x.
TOrbitalElements CircularOrbit(long double radius, long double trueAnomaly = 0);

// The relative state of an ellipse (0 ≤ e < 1, a > 0) or a hyperbola (e > 1, a < 0, ν within
// its asymptotes). A parabola (e = 1) has no finite a and cannot be given this way.
TStateVector StateFromElements(const TOrbitalElements& elements, long double mu);

// The osculating orbit of a relative state. A state without angular momentum (the bodies
// falling straight at each other, or at one place) has no plane: the angles are
// not-a-number.
TOsculatingOrbit ElementsFromState(const TStateVector& state, long double mu);

// The osculating orbit of `body` about `central`, from their stored places, velocities and
// masses: what the plot window shows for a chosen pair.
TOsculatingOrbit OrbitOfPair(const TAstrel& central, const TAstrel& body);

// A new body at `relative` from `central`: its place and velocity the central body's plus the
// relative ones, each rounded once to single; the name given in UTF-8.
TAstrel BodyOnOrbit(const TAstrel& central, const TStateVector& relative, float mass, float radius,
                    std::string_view name, TColor color);

}  // namespace sferion
