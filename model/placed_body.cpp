/*
 * Places a new body clicked into a set of bodies. StrongestPuller picks the body with the greatest
 * GM/r² at the point. BodyPlacedInView gives the newcomer a velocity relative to that body, either
 * the one given or a circular orbit square to the normal. LightColourBeside picks the light colour
 * whose nearest alike body is farthest away, and BodyOnOrbit builds the result.
 */
#include "model/placed_body.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/colour.h"
#include "model/orbit.h"

namespace sferion {

namespace {

TVector3 Minus(const TVector3& a, const T3DPoint& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
long double Length(const TVector3& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }
TVector3 Cross(const TVector3& a, const TVector3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
TVector3 Scaled(const TVector3& v, long double by) { return {v.X * by, v.Y * by, v.Z * by}; }

}  // namespace

std::optional<std::size_t> StrongestPuller(const TAstrels& bodies, const TVector3& at) {
  std::optional<std::size_t> strongest;
  long double most = 0;
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const TVector3 off = Minus(at, bodies[k].P);
    const long double r2 = off.X * off.X + off.Y * off.Y + off.Z * off.Z;
    // The pull is worked out before the test, so a NaN mass, a zero distance (giving an infinite
    // or NaN pull) or a place that is not a number all fall to the skip below.
    const long double pull = bodies[k].M / r2;
    if (!(bodies[k].M > 0) || !(r2 > 0) || !std::isfinite(pull)) continue;
    // A strictly greater pull is needed, so of equal pulls the earlier body stays.
    if (!strongest || pull > most) {
      strongest = k;
      most = pull;
    }
  }
  return strongest;
}

bool ColoursAlike(TColor a, TColor b) {
  return std::abs(RedOf(a) - RedOf(b)) <= AlikeLevels && std::abs(GreenOf(a) - GreenOf(b)) <= AlikeLevels &&
         std::abs(BlueOf(a) - BlueOf(b)) <= AlikeLevels;
}

TColor LightColourBeside(const TAstrels& bodies, const TVector3& at) {
  // The distance from `at` to the nearest body of each light colour; infinite for one unused.
  std::array<long double, LightColours.size()> nearest;
  nearest.fill(std::numeric_limits<long double>::infinity());
  for (const TAstrel& body : bodies) {
    const long double r = Length(Minus(at, body.P));
    // A body whose place is not a number counts for no colour, so its colour may still read as
    // unused.
    if (!std::isfinite(r)) continue;
    for (std::size_t c = 0; c < LightColours.size(); ++c)
      if (ColoursAlike(body.Color, LightColours[c])) nearest[c] = std::min(nearest[c], r);
  }
  // max_element returns the first of equal largest values: with nearest = {5, inf, 3, inf, …} the
  // second colour wins.
  return LightColours[static_cast<std::size_t>(std::max_element(nearest.begin(), nearest.end()) - nearest.begin())];
}

long double DraggedSpeed(long double circularSpeed, double pixels) {
  // With 100 pixels per circular speed, 141 pixels give about √2 times it, the escape speed.
  return circularSpeed * pixels / PixelsPerCircularSpeed;
}

long double CircularSpeed(float centralMass, float mass, long double r) {
  return std::sqrt(GravitationalParameter(centralMass, mass) / r);
}

std::optional<TBodyPlacedInView> BodyPlacedInView(const TAstrels& bodies, const TVector3& at, const TVector3& normal,
                                                  std::string_view name, const std::optional<TVector3>& relative) {
  const std::optional<std::size_t> puller = StrongestPuller(bodies, at);
  if (!puller) return std::nullopt;
  const TAstrel& central = bodies[*puller];
  const float mass = central.M / 1000;
  const TVector3 off = Minus(at, central.P);
  const long double r = Length(off);
  TVector3 velocity;
  if (relative) {
    velocity = *relative;
  } else {
    // Square to the radius in the plane; where the normal runs along the radius, any way
    // square to it.
    TVector3 along = Cross(normal, off);
    // The negated test also catches NaN. When off is along Y, both axis components are zero and Z
    // is crossed, which still gives a vector square to off.
    if (!(Length(along) > 1e-12L * Length(normal) * r))
      along = Cross(std::fabs(off.X) < std::fabs(off.Z) ? TVector3{1, 0, 0} : TVector3{0, 0, 1}, off);
    // r is above zero here because StrongestPuller skips bodies at `at` itself.
    velocity = Scaled(along, CircularSpeed(central.M, mass, r) / Length(along));
  }
  const TAstrel body = BodyOnOrbit(central, {off, velocity}, mass, central.R / 10, name, LightColourBeside(bodies, at));
  return TBodyPlacedInView{body, *puller};
}

}  // namespace sferion
