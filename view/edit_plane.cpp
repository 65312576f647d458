/*
 * Works out the plane that a drag in the view moves a body or its arrow head in, and turns mouse
 * moves into displacements within that plane. EditPlane takes the orbital plane from OrbitNormal,
 * or the screen plane from ScreenNormal and ScreenRight. DraggedInPlane maps the drag's two pixels
 * onto that plane, or onto the point's depth for the screen plane, and takes their difference.
 * PlaneGrid and PlaneGridReachAt build the disc grid drawn while the drag lasts.
 */
#include "view/edit_plane.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "model/angles.h"
#include "model/body_details.h"

namespace sferion {

namespace {

double Dot(const TPoint3& a, const TPoint3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(const TPoint3& a) { return std::hypot(a[0], a[1], a[2]); }
TPoint3 Cross(const TPoint3& a, const TPoint3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
TPoint3 Minus(const TPoint3& a, const TPoint3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
TPoint3 Scaled(const TPoint3& a, double by) { return {a[0] * by, a[1] * by, a[2] * by}; }
bool Finite(const TPoint3& a) { return std::isfinite(a[0]) && std::isfinite(a[1]) && std::isfinite(a[2]); }
T3DPoint Single(const TPoint3& a) {
  return {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])};
}

// Below this sine of the angle between r and v the two are taken to run along each other.
constexpr double LeastSine = 1e-9;

// The body's place and velocity relative to its primary.
std::optional<std::pair<TPoint3, TPoint3>> FromPrimary(const TAstrels& bodies, std::size_t index) {
  if (index >= bodies.size()) return std::nullopt;
  const std::optional<std::size_t> primary = PrimaryOf(bodies, index);
  if (!primary) return std::nullopt;
  const TAstrel &body = bodies[index], &centre = bodies[*primary];
  return std::pair{
      TPoint3{double(body.P.X) - centre.P.X, double(body.P.Y) - centre.P.Y, double(body.P.Z) - centre.P.Z},
      TPoint3{double(body.V.X) - centre.V.X, double(body.V.Y) - centre.V.Y, double(body.V.Z) - centre.V.Z}};
}

}  // namespace

std::optional<TPoint3> OrbitNormal(const TAstrels& bodies, std::size_t index) {
  const auto relative = FromPrimary(bodies, index);
  if (!relative) return std::nullopt;
  const auto& [r, v] = *relative;
  const TPoint3 normal = Cross(r, v);
  const double size = Length(normal);
  // The threshold grows with |r||v|, so the test is on the sine of the angle between them. With
  // |r| = 2 and |v| = 3, |r × v| must exceed 6e-9. An infinite or NaN product fails as well.
  if (!Finite(normal) || !(size > LeastSine * Length(r) * Length(v)) || !std::isfinite(size)) return std::nullopt;
  // Divided rather than scaled by the inverse, so that an orbit in a coordinate plane has
  // exactly that plane's normal.
  return TPoint3{normal[0] / size, normal[1] / size, normal[2] / size};
}

TPoint3 ScreenNormal(const TObserver& observer) {
  // Eye space's +z back in the scene: the turns by α about x and β about y undone.
  const double alpha = Radians(observer.V), beta = Radians(observer.W);
  // With α = β = 0 this is (0, 0, 1): the eye looks along −z, so +z points back towards it.
  return {-std::cos(alpha) * std::sin(beta), std::sin(alpha), std::cos(alpha) * std::cos(beta)};
}

TPoint3 ScreenRight(const TObserver& observer) {
  const double beta = Radians(observer.W);
  // The screen's x axis is turned only by β about y, since the turn by α about x leaves x in
  // place. With β = 0 it is (1, 0, 0).
  return {std::cos(beta), 0, std::sin(beta)};
}

TEditPlane EditPlane(const TAstrels& bodies, std::size_t index, const TPoint3& point, const TObserver& observer,
                     bool inOrbit) {
  if (inOrbit)
    if (const std::optional<TPoint3> normal = OrbitNormal(bodies, index)) {
      // OrbitNormal has just succeeded, so FromPrimary has a value, and r is non-zero because r ×
      // v passed the threshold.
      const TPoint3 r = FromPrimary(bodies, index).value().first;
      return {point, *normal, Scaled(r, 1 / Length(r)), true, false};
    }
  // Reached both without inOrbit and when the orbit has no normal; Fallback is then set exactly
  // when the orbital plane was asked for.
  return {point, ScreenNormal(observer), ScreenRight(observer), false, inOrbit};
}

std::optional<TPoint3> DraggedInPlane(const TEditPlane& plane, const std::array<double, 2>& from,
                                      const std::array<double, 2>& to, const TObserver& observer,
                                      const ViewProjection& projection) {
  TPoint3 a, b;
  if (plane.Orbital) {
    const std::optional<TPoint3> onA = OnPlane(from[0], from[1], observer, projection, plane.Point, plane.Normal);
    const std::optional<TPoint3> onB = OnPlane(to[0], to[1], observer, projection, plane.Point, plane.Normal);
    if (!onA || !onB) return std::nullopt;
    a = *onA;
    b = *onB;
  } else {
    // The screen-parallel plane keeps the point's depth, so both pixels are unprojected at that
    // one depth instead of being intersected with a plane.
    const double depth = EyeDepth(Single(plane.Point), observer);
    if (!(depth > 0) || !std::isfinite(depth)) return std::nullopt;
    a = AtDepth(from[0], from[1], depth, observer, projection);
    b = AtDepth(to[0], to[1], depth, observer, projection);
  }
  TPoint3 moved = Minus(b, a);
  // Whatever the roundings of the two points, nothing of the move leaves the plane.
  if (plane.Orbital) moved = Minus(moved, Scaled(plane.Normal, Dot(moved, plane.Normal)));
  if (!Finite(moved)) return std::nullopt;
  return moved;
}

TPoint3 FootOn(const TEditPlane& plane, const TPoint3& point) {
  // Takes off the point's signed distance from the plane along the normal, which is a distance
  // only while Normal is unit.
  return Minus(point, Scaled(plane.Normal, Dot(Minus(point, plane.Point), plane.Normal)));
}

std::vector<std::array<T3DPoint, 2>> PlaneGrid(const TEditPlane& plane, double reach) {
  std::vector<std::array<T3DPoint, 2>> lines;
  const double normalSize = Length(plane.Normal);
  if (!(reach > 0) || !std::isfinite(reach) || !(normalSize > 0) || !Finite(plane.Point) || !Finite(plane.Normal))
    return lines;
  const TPoint3 n = Scaled(plane.Normal, 1 / normalSize);
  // Two directions in the plane: the first along plane.Along, where that is off the normal.
  TPoint3 u = Minus(plane.Along, Scaled(n, Dot(plane.Along, n)));
  if (!(Length(u) > 1e-9) || !Finite(u)) {
    // x serves as the helper unless n lies within about 26° of x, and then y does, so n × helper
    // never nears zero.
    const TPoint3 helper = std::fabs(n[0]) < 0.9 ? TPoint3{1, 0, 0} : TPoint3{0, 1, 0};
    u = Cross(n, helper);
  }
  u = Scaled(u, 1 / Length(u));
  const TPoint3 w = Cross(n, u);
  const auto at = [&](double along, double across) {
    TPoint3 p;
    for (int k = 0; k < 3; ++k) p[k] = plane.Point[k] + along * u[k] + across * w[k];
    return Single(p);
  };
  // With PlaneGridLines = 9, half is 4 and the spacing reach / 4. k then runs from −3 to 3, so the
  // offsets ±reach, which meet the disc at a single point, are left to the rim.
  const int half = (PlaneGridLines - 1) / 2;
  const double spacing = reach / half;
  for (int k = 1 - half; k < half; ++k) {
    const double offset = k * spacing;
    // At offset 0 the line spans the whole diameter; at three quarters of reach it spans about
    // 0.66 of reach on each side.
    const double chord = std::sqrt(reach * reach - offset * offset);
    lines.push_back({at(-chord, offset), at(chord, offset)});
    lines.push_back({at(offset, -chord), at(offset, chord)});
  }
  constexpr int RimSegments = 64;
  for (int s = 0; s < RimSegments; ++s) {
    const double a0 = 2 * std::numbers::pi * s / RimSegments, a1 = 2 * std::numbers::pi * (s + 1) / RimSegments;
    lines.push_back({at(reach * std::cos(a0), reach * std::sin(a0)), at(reach * std::cos(a1), reach * std::sin(a1))});
  }
  return lines;
}

std::optional<double> PlaneGridReachAt(const TPoint3& point, const TObserver& observer,
                                       const ViewProjection& projection) {
  const double perMetre = PixelsPerMetre(EyeDepth(Single(point), observer), projection);
  if (!(perMetre > 0) || !std::isfinite(perMetre)) return std::nullopt;
  // Height / perMetre is the view's height in metres at that depth. A 600-pixel view at 100 px/m
  // gives 6 m there, and so a reach of 1.8 m.
  const double reach = PlaneGridReach * projection.Height / perMetre;
  if (!std::isfinite(reach)) return std::nullopt;
  return reach;
}

}  // namespace sferion
