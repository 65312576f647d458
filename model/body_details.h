// What the view tells of one body when it is picked: where it is and how fast it goes in the
// view's frame, which body it moves about and on what orbit, and which body is nearest.
#pragma once

#include <cstddef>
#include <optional>

#include "model/bodies.h"
#include "model/orbit.h"
#include "model/vector3.h"

namespace sferion {

// Whether two bodies are bound to each other as a pair alone: their relative motion has
// negative energy, v²/2 − G(m₁ + m₂)/r < 0. Bodies at one place with any mass are.
bool BoundPair(const TAstrel& a, const TAstrel& b);

// The body that `index` moves about: of the bodies at least as heavy as it that it is bound
// to as a pair, the nearest; where there is none, the heaviest of the others. A Moon goes
// with its Earth, an Earth with its Sun, each star of an equal binary with the other, a body
// that passes by with the heaviest there is. Bodies whose place or speed is not a number
// take no part; equal distances or masses go to the earlier body. Nothing when there is no
// other body (or `index` is none).
std::optional<std::size_t> PrimaryOf(const TAstrels& bodies, std::size_t index);

// The nearest other body whose place is a number, the earlier of equals; nothing without one.
std::optional<std::size_t> NearestTo(const TAstrels& bodies, std::size_t index);

struct TBodyDetails {
  std::size_t Index = 0;
  float Mass = 0;    // kg
  float Radius = 0;  // m
  // Relative to the frame the view is drawn about, and to its motion.
  TStateVector InFrame;
  std::optional<std::size_t> Primary;
  bool Bound = false;        // to the primary, as a pair
  TStateVector FromPrimary;  // the body relative to its primary
  TOsculatingOrbit Orbit;    // about the primary, with both masses
  bool Closed = false;       // an ellipse: a > 0, e < 1 and a finite period
  std::optional<std::size_t> Nearest;
  long double NearestDistance = 0;  // m
};

// The length of a vector, in extended precision.
long double Magnitude(const TVector3& vector);

// The details of body `index` (which must be one of `bodies`), its place and velocity taken
// relative to `frame`: the place and velocity of the frame's origin.
TBodyDetails DetailsOf(const TAstrels& bodies, std::size_t index, const TStateVector& frame);

}  // namespace sferion
