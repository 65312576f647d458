#include "view/view_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/angles.h"

namespace sferion {

DepthRange FitDepthRange(const TAstrels& bodies, const TObserver& observer) {
  DepthRange range{3.4e38f, 0.0f};
  for (const TAstrel& body : bodies) {
    const double dx = double(observer.X) - body.P.X;
    const double dy = double(observer.Y) - body.P.Y;
    const double dz = double(observer.Z) - body.P.Z;
    const double dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double cosAlpha = std::cos(Radians(observer.V));
    const double cosBeta = std::cos(Radians(observer.W));
    const float d = static_cast<float>(cosBeta * cosAlpha * dist);

    const double nearCandidate = double(d) - body.R;
    // A candidate that is not greater (equal, smaller or not a number) is taken.
    const double nearKept = nearCandidate > range.Near ? double(range.Near) : nearCandidate;
    range.Near = static_cast<float>(nearKept / 2);

    const double farCandidate = double(d) + body.R;
    // Only a candidate at least as large is taken; a not-a-number one is not.
    const double farTaken = farCandidate >= range.Far ? farCandidate : double(range.Far);
    range.Far = static_cast<float>(farTaken * 12);
  }
  return range;
}

double EyeDepth(const T3DPoint& p, const TObserver& observer) {
  const double alpha = Radians(observer.V), beta = Radians(observer.W);
  // Rotation by β about y, then by α about x, then the shift by −observer; only z is needed.
  const double z1 = -std::sin(beta) * p.X + std::cos(beta) * p.Z;
  const double z2 = std::sin(alpha) * p.Y + std::cos(alpha) * z1;
  return -(z2 - observer.Z);
}

DepthRange UsableDepthRange(const DepthRange& fitted, const TAstrels& bodies, const TObserver& observer) {
  const bool usable = std::isfinite(fitted.Near) && std::isfinite(fitted.Far) && fitted.Near > 0 &&
                      fitted.Far > fitted.Near && fitted.Far / fitted.Near <= MaxDepthRatio;
  if (usable) return fitted;

  double nearest = std::numeric_limits<double>::infinity();
  double farthest = 0;
  for (const TAstrel& body : bodies) {
    const double depth = EyeDepth(body.P, observer);
    const double radius = std::fabs(double(body.R));
    if (!std::isfinite(depth) || !std::isfinite(radius) || depth + radius <= 0) continue;  // behind the eye
    nearest = std::min(nearest, depth - radius);
    farthest = std::max(farthest, depth + radius);
  }
  if (farthest == 0) return {1, 2};  // nothing in front: any sound range shows the empty scene
  // A little room beyond the farthest surface so that it is not clipped by rounding.
  const double far = farthest * 1.01;
  const double near = std::max(nearest * 0.99, far / MaxDepthRatio);
  return {static_cast<float>(near), static_cast<float>(far)};
}

ViewProjection FitProjection(const TAstrels& bodies, const TObserver& observer, int width, int height) {
  const DepthRange range = UsableDepthRange(FitDepthRange(bodies, observer), bodies, observer);
  ViewProjection projection;
  projection.FieldOfView = observer.Q;
  projection.Aspect = static_cast<double>(width) / static_cast<double>(height);
  projection.Near = range.Near;
  projection.Far = range.Far;
  projection.Width = width;
  projection.Height = height;
  return projection;
}

double PixelsPerMetre(double depth, const ViewProjection& projection) {
  if (!(depth > 0)) return 0;
  return projection.Height / (2 * depth * std::tan(Radians(projection.FieldOfView) / 2));
}

std::vector<std::optional<std::array<double, 2>>> ProjectedCentres(const TAstrels& bodies, const TObserver& observer,
                                                                   const ViewProjection& projection) {
  const double alpha = Radians(observer.V), beta = Radians(observer.W);
  const double sinAlpha = std::sin(alpha), cosAlpha = std::cos(alpha);
  const double sinBeta = std::sin(beta), cosBeta = std::cos(beta);
  // gluPerspective's cotangent of half the field of view.
  const double half = Radians(projection.FieldOfView / 2);
  const double cotangent = std::cos(half) / std::sin(half);
  std::vector<std::optional<std::array<double, 2>>> centres(bodies.size());
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const T3DPoint& p = bodies[k].P;
    // β about y, then α about x, then the shift by −observer: the scene's modelview.
    const double x1 = cosBeta * p.X + sinBeta * p.Z, z1 = -sinBeta * p.X + cosBeta * p.Z;
    const double y2 = cosAlpha * p.Y - sinAlpha * z1, z2 = sinAlpha * p.Y + cosAlpha * z1;
    const double eyeX = x1 - observer.X, eyeY = y2 - observer.Y, eyeZ = z2 - observer.Z;
    if (!(eyeZ < 0)) continue;  // at or behind the observer, or not a number
    const double w = -eyeZ;
    const double x = (cotangent / projection.Aspect * eyeX / w * 0.5 + 0.5) * projection.Width;
    const double y = (cotangent * eyeY / w * 0.5 + 0.5) * projection.Height;
    centres[k] = std::array<double, 2>{x, projection.Height - y};
  }
  return centres;
}

std::vector<double> DrawnRadii(const TAstrels& bodies, const TObserver& observer, const ViewProjection& projection,
                               double leastPixels) {
  std::vector<double> radii;
  radii.reserve(bodies.size());
  for (const TAstrel& body : bodies) {
    const double own = body.R;
    const double perMetre = PixelsPerMetre(EyeDepth(body.P, observer), projection);
    const double least = perMetre > 0 && std::isfinite(perMetre) ? leastPixels / 2 / perMetre : 0;
    // A radius that is not a number is raised too: the body is still somewhere to be seen.
    radii.push_back(std::fabs(own) >= least ? own : least);
  }
  return radii;
}

}  // namespace sferion
