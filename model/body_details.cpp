/*
 * Answers the view's questions about one picked body, widening the float records to long double.
 * Relative and BoundPair judge a body against one other body by their relative state and two-body
 * energy. PrimaryOf and NearestTo scan the whole set with them, and DetailsOf gathers their
 * answers with the orbit about the primary.
 */
#include "model/body_details.h"

#include <cmath>

#include "model/advance_bodies.h"

namespace sferion {

namespace {

// The first operand is widened, so each difference is taken in long double rather than rounded to
// float.
TStateVector Relative(const TAstrel& body, const TAstrel& origin) {
  return {{static_cast<long double>(body.P.X) - origin.P.X, static_cast<long double>(body.P.Y) - origin.P.Y,
           static_cast<long double>(body.P.Z) - origin.P.Z},
          {static_cast<long double>(body.V.X) - origin.V.X, static_cast<long double>(body.V.Y) - origin.V.Y,
           static_cast<long double>(body.V.Z) - origin.V.Z}};
}

// Place only: a body whose velocity alone is not a number still counts for NearestTo.
bool PlaceFinite(const TAstrel& body) {
  return std::isfinite(body.P.X) && std::isfinite(body.P.Y) && std::isfinite(body.P.Z);
}

}  // namespace

long double Magnitude(const TVector3& vector) { return std::hypot(vector.X, vector.Y, vector.Z); }

bool BoundPair(const TAstrel& a, const TAstrel& b) {
  const TStateVector relative = Relative(a, b);
  const long double r = Magnitude(relative.Position), v = Magnitude(relative.Velocity);
  const long double mu = GravitationalParameter(a.M, b.M);
  // A zero, negative or NaN total leaves the pair unbound.
  if (!(mu > 0)) return false;
  if (r == 0) return true;
  // Earth about the Sun: r ≈ 1.496e11 m and v ≈ 3e4 m/s give v²/2 ≈ 4.5e8 against μ/r ≈ 8.9e8, so
  // the energy is negative and the pair is bound; a NaN speed makes this false.
  return v * v / 2 - mu / r < 0;
}

std::optional<std::size_t> PrimaryOf(const TAstrels& bodies, std::size_t index) {
  if (index >= bodies.size()) return std::nullopt;
  const TAstrel& body = bodies[index];
  std::optional<std::size_t> nearestBound, heaviest;
  long double nearestDistance = 0;
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const TAstrel& other = bodies[k];
    if (k == index || !AllFinite(other)) continue;
    // The fallback is gathered even when the body itself is not finite; the strict > keeps the
    // earlier of equal masses.
    if (!heaviest || other.M > bodies[*heaviest].M) heaviest = k;
    if (!AllFinite(body) || !(other.M >= body.M) || !BoundPair(body, other)) continue;
    const long double distance = Magnitude(Relative(body, other).Position);
    // The strict < keeps the earlier of equal distances; a Moon bound to both its Earth and its
    // Sun goes to the nearer Earth.
    if (!nearestBound || distance < nearestDistance) {
      nearestBound = k;
      nearestDistance = distance;
    }
  }
  return nearestBound ? nearestBound : heaviest;
}

std::optional<std::size_t> NearestTo(const TAstrels& bodies, std::size_t index) {
  std::optional<std::size_t> nearest;
  long double least = 0;
  if (index >= bodies.size()) return nearest;
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    if (k == index || !PlaceFinite(bodies[k])) continue;
    const long double distance = Magnitude(Relative(bodies[index], bodies[k]).Position);
    if (!nearest || distance < least) {
      nearest = k;
      least = distance;
    }
  }
  return nearest;
}

TBodyDetails DetailsOf(const TAstrels& bodies, std::size_t index, const TStateVector& frame) {
  const TAstrel& body = bodies[index];
  TBodyDetails details;
  details.Index = index;
  details.Mass = body.M;
  details.Radius = body.R;
  details.InFrame = {{body.P.X - frame.Position.X, body.P.Y - frame.Position.Y, body.P.Z - frame.Position.Z},
                     {body.V.X - frame.Velocity.X, body.V.Y - frame.Velocity.Y, body.V.Z - frame.Velocity.Z}};
  details.Primary = PrimaryOf(bodies, index);
  if (details.Primary) {
    const TAstrel& primary = bodies[*details.Primary];
    // Recomputed because the primary may be the heaviest-body fallback, not a bound partner.
    details.Bound = BoundPair(body, primary);
    details.FromPrimary = Relative(body, primary);
    details.Orbit = OrbitOfPair(primary, body);
    const TOrbitalElements& elements = details.Orbit.Elements;
    details.Closed = elements.SemiMajorAxis > 0 && elements.Eccentricity < 1 && std::isfinite(details.Orbit.Period);
  }
  details.Nearest = NearestTo(bodies, index);
  if (details.Nearest) details.NearestDistance = Magnitude(Relative(body, bodies[*details.Nearest]).Position);
  return details;
}

}  // namespace sferion
