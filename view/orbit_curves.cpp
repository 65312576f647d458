/*
 * Turns body states into drawable conic curves. OrbitCurves walks the bodies and, for each one
 * with a heavier-or-equal primary, forms the body's state less the primary's in long double. It
 * hands that state to OrbitCurve with the pair's gravitational parameter and adds the primary's
 * shown place to every point, rounding once to float. OrbitCurve builds an in-plane orthonormal
 * pair (p, q) from angular momentum and eccentricity and samples either a closed ellipse or a
 * bounded open arc.
 */
#include "view/orbit_curves.h"

#include <cmath>
#include <numbers>

#include "model/body_details.h"

namespace sferion {

namespace {

using L = long double;

// Extended-precision vector, so that differences of nearby positions and the products in h and e
// keep their digits; Double rounds only at output.
struct TLong3 {
  L X = 0, Y = 0, Z = 0;
};

TLong3 operator-(const TLong3& a, const TLong3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TLong3 operator+(const TLong3& a, const TLong3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
TLong3 operator*(L k, const TLong3& a) { return {k * a.X, k * a.Y, k * a.Z}; }
L Dot(const TLong3& a, const TLong3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
TLong3 Cross(const TLong3& a, const TLong3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
L Length(const TLong3& a) { return std::sqrt(Dot(a, a)); }
std::array<double, 3> Double(const TLong3& a) {
  return {static_cast<double>(a.X), static_cast<double>(a.Y), static_cast<double>(a.Z)};
}

}  // namespace

std::vector<std::array<double, 3>> OrbitCurve(const TStateVector& relative, long double mu, int count) {
  std::vector<std::array<double, 3>> points;
  const TLong3 r{relative.Position.X, relative.Position.Y, relative.Position.Z};
  const TLong3 v{relative.Velocity.X, relative.Velocity.Y, relative.Velocity.Z};
  const L distance = Length(r);
  const TLong3 h = Cross(r, v);
  const L hLength = Length(h);
  // Written as !(x > 0) so that NaN fails too; a purely radial or resting state has zero h and no
  // plane.
  if (count < 3 || !(mu > 0) || !std::isfinite(mu) || !(distance > 0) || !std::isfinite(distance) || !(hLength > 0) ||
      !std::isfinite(hLength))
    return points;
  // The eccentricity vector points at the pericentre; a circle takes the body's place instead.
  const TLong3 eVector = (1 / mu) * ((Dot(v, v) - mu / distance) * r - Dot(r, v) * v);
  const L e = Length(eVector);
  // q = h × p / |h| is a unit vector in the plane, a quarter turn ahead of p in the sense of
  // motion, since h is perpendicular to p.
  const TLong3 p = e > CircularBelow ? (1 / e) * eVector : (1 / distance) * r;
  const TLong3 q = (1 / hLength) * Cross(h, p);
  // Semi-latus rectum p = h²/μ, the same for every conic.
  const L semiLatus = hLength * hLength / mu;
  if (!std::isfinite(e) || !std::isfinite(semiLatus)) return points;
  points.reserve(static_cast<std::size_t>(count) + 1);
  if (e < 1) {
    // Eccentric-anomaly form with the focus at the origin: E = 0 gives a(1 − e) along p, the
    // pericentre; count 4 gives E = 0, π/2, π, 3π/2, plus the first point again, five in all.
    const L a = semiLatus / (1 - e * e), b = a * std::sqrt(1 - e * e);
    for (int k = 0; k < count; ++k) {
      const L anomaly = 2 * std::numbers::pi_v<L> * k / count;
      points.push_back(Double(a * (std::cos(anomaly) - e) * p + b * std::sin(anomaly) * q));
    }
    points.push_back(points.front());
    return points;
  }
  // Open: out to where the distance reaches the bound, on both sides of the pericentre; the
  // body is within it, its distance being a third of the bound.
  const L reach = OpenArcReach * distance;
  // From r = p/(1 + e cos ν) = reach. For example e = 2, p = 1, distance 1: reach 3, cos ν = (1/3
  // − 1)/2 = −1/3, limit ≈ 1.91 rad. The clamp keeps acos defined.
  const L limit = std::acos(std::fmax(-1.0L, std::fmin(1.0L, (semiLatus / reach - 1) / e)));
  // The body's true anomaly from its coordinates along p and q, in (−π, π].
  const L bodyAnomaly = std::atan2(Dot(r, q), Dot(r, p));
  bool bodyPlaced = false;
  auto place = [&](L anomaly) {
    const L radius = semiLatus / (1 + e * std::cos(anomaly));
    points.push_back(Double(radius * std::cos(anomaly) * p + radius * std::sin(anomaly) * q));
  };
  for (int k = 0; k <= count; ++k) {
    const L anomaly = -limit + 2 * limit * k / count;
    // The body goes before the first sample at or past it; an exact match is left out, as the
    // sample itself lands there.
    if (!bodyPlaced && bodyAnomaly <= anomaly) {
      if (bodyAnomaly < anomaly) points.push_back(Double(r));
      bodyPlaced = true;
    }
    place(anomaly);
  }
  // Rounding can leave the body past the last sample; it then ends the curve.
  if (!bodyPlaced) points.push_back(Double(r));
  return points;
}

std::vector<TOrbitCurve> OrbitCurves(const TAstrels& bodies) {
  std::vector<TOrbitCurve> curves;
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const std::optional<std::size_t> primary = PrimaryOf(bodies, k);
    if (!primary || *primary == k) continue;
    const TAstrel& centre = bodies[*primary];
    const TAstrel& body = bodies[k];
    // The heaviest body's fallback is the heaviest of the rest: a sun does not go round its
    // planet. Equals (a binary's stars) each go round the other.
    if (!(centre.M >= body.M)) continue;
    // Subtracted in long double, so that close bodies far from the origin keep their separation.
    const TStateVector relative{{L(body.P.X) - centre.P.X, L(body.P.Y) - centre.P.Y, L(body.P.Z) - centre.P.Z},
                                {L(body.V.X) - centre.V.X, L(body.V.Y) - centre.V.Y, L(body.V.Z) - centre.V.Z}};
    const std::vector<std::array<double, 3>> shape = OrbitCurve(relative, GravitationalParameter(centre.M, body.M));
    if (shape.empty()) continue;
    TOrbitCurve curve{k, *primary, {}};
    curve.Points.reserve(shape.size());
    for (const auto& point : shape)
      curve.Points.push_back({static_cast<float>(centre.P.X + point[0]), static_cast<float>(centre.P.Y + point[1]),
                              static_cast<float>(centre.P.Z + point[2])});
    curves.push_back(std::move(curve));
  }
  return curves;
}

}  // namespace sferion
