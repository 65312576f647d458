/*
 * Inverts the scene's camera. A pixel becomes an eye-space direction one unit deep, scaled by the
 * tangent of half the field of view. Unturned carries points and directions back to scene
 * coordinates by adding the observer's shift and undoing the turn about x, then about y.
 * SightLine, OnPlane and AtDepth all build on these two steps.
 */
#include "view/unprojection.h"

#include <cmath>

#include "model/angles.h"

namespace sferion {

namespace {

// Eye space back to the scene: the shift by the observer undone, then the turns by α about x
// and β about y, in the reverse order.
TPoint3 Unturned(const TObserver& observer, const TPoint3& eye, bool shifted) {
  const double alpha = Radians(observer.V), beta = Radians(observer.W);
  // A direction passes with shifted false, since only points move with the observer.
  const double x2 = eye[0] + (shifted ? observer.X : 0.0);
  const double y2 = eye[1] + (shifted ? observer.Y : 0.0);
  const double z2 = eye[2] + (shifted ? observer.Z : 0.0);
  const double y = std::cos(alpha) * y2 + std::sin(alpha) * z2;
  const double z1 = -std::sin(alpha) * y2 + std::cos(alpha) * z2;
  return {std::cos(beta) * x2 - std::sin(beta) * z1, y, std::sin(beta) * x2 + std::cos(beta) * z1};
}

// The direction, one unit deep, in eye space.
TPoint3 EyeDirection(double x, double y, const ViewProjection& projection) {
  const double half = Radians(projection.FieldOfView / 2);
  const double tangent = std::sin(half) / std::cos(half);
  // Pixels map to −1…1, with y flipped because pixels count down from the top: Width 800 and x 600
  // give nx 0.5.
  const double nx = 2 * x / projection.Width - 1;
  const double ny = 1 - 2 * y / projection.Height;
  return {nx * tangent * projection.Aspect, ny * tangent, -1};
}

double Dot(const TPoint3& a, const TPoint3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

TSightLine SightLine(double x, double y, const TObserver& observer, const ViewProjection& projection) {
  return {Unturned(observer, {0, 0, 0}, true), Unturned(observer, EyeDirection(x, y, projection), false)};
}

std::optional<TPoint3> OnPlane(double x, double y, const TObserver& observer, const ViewProjection& projection,
                               const TPoint3& point, const TPoint3& normal) {
  const TSightLine line = SightLine(x, y, observer, projection);
  const double along = Dot(line.Direction, normal);
  const TPoint3 off{point[0] - line.Eye[0], point[1] - line.Eye[1], point[2] - line.Eye[2]};
  // t is the multiple of Direction from the eye to the plane. A line parallel to the plane has
  // along 0, which gives an infinite or not-a-number t that the next line rejects.
  const double t = Dot(off, normal) / along;
  if (!(t > 0) || !std::isfinite(t)) return std::nullopt;
  TPoint3 met;
  for (int k = 0; k < 3; ++k) met[k] = line.Eye[k] + t * line.Direction[k];
  if (!std::isfinite(met[0]) || !std::isfinite(met[1]) || !std::isfinite(met[2])) return std::nullopt;
  return met;
}

TPoint3 AtDepth(double x, double y, double depth, const TObserver& observer, const ViewProjection& projection) {
  const TPoint3 direction = EyeDirection(x, y, projection);
  // Scaling sets z to −depth, so the point lies depth in front of the eye.
  return Unturned(observer, {direction[0] * depth, direction[1] * depth, direction[2] * depth}, true);
}

}  // namespace sferion
