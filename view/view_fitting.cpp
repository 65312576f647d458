#include "view/view_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/angles.h"
#include "model/run.h"
#include "view/camera.h"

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

std::optional<TObserver> ShowingAllIn(const TAstrels& bodies, const TObserver& observer, int width, int height,
                                      const TViewBox& box) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  if (width <= 0 || height <= 0 || box.Empty()) return std::nullopt;
  // The box less a tenth, as ShowingAll leaves round the bodies.
  constexpr double Room = 1.1;
  const double middleX = box.Left + box.Width / 2, middleY = box.Top + box.Height / 2;
  const double halfWidth = box.Width / (2 * Room), halfHeight = box.Height / (2 * Room);
  // Its edges as slopes of the line of sight, x/depth and y/depth in eye space: a pixel's
  // offset from the view's centre over half the view's height, times tan(field / 2).
  const double slope = std::tan(Radians(std::clamp(double(observer.Q), 1.0, 179.0)) / 2);
  const double across = slope / (height / 2.0);
  const double low[2] = {(middleX - halfWidth - width / 2.0) * across, (height / 2.0 - middleY - halfHeight) * across};
  const double high[2] = {(middleX + halfWidth - width / 2.0) * across, (height / 2.0 - middleY + halfHeight) * across};
  // A body at p, radius r, is within the box along an axis when, at depth d = Z − p_z,
  //   low·d ≤ p − r − X  and  p + r − X ≤ high·d,
  // that is  X ≤ A − low·Z  and  X ≥ B − high·Z  with A = p − r + low·p_z, B = p + r + high·p_z.
  // Some X meets every body's bounds once (high − low)·Z ≥ max B − min A: the least such Z,
  // and X in the middle of its bounds there.
  double leastA[2] = {Inf, Inf}, mostB[2] = {-Inf, -Inf}, front = -Inf;
  bool any = false;
  for (const TAstrel& body : bodies) {
    if (!AllFinite(body) || !std::isfinite(body.R)) continue;
    double p[3] = {body.P.X, body.P.Y, body.P.Z};
    Turn(observer, p);
    const double r = std::fabs(double(body.R));
    for (int k = 0; k < 2; ++k) {
      leastA[k] = std::min(leastA[k], p[k] - r + low[k] * p[2]);
      mostB[k] = std::max(mostB[k], p[k] + r + high[k] * p[2]);
    }
    front = std::max(front, p[2] + 2 * r);  // every body wholly in front of the eye
    any = true;
  }
  if (!any) return std::nullopt;
  double z = front;
  for (int k = 0; k < 2; ++k) z = std::max(z, (mostB[k] - leastA[k]) / (high[k] - low[k]));
  // No further back than the field holds; the place across is the middle of its bounds there.
  z = ObserverPlace(z);
  TObserver placed = observer;
  placed.X = ObserverPlace(((mostB[0] - high[0] * z) + (leastA[0] - low[0] * z)) / 2);
  placed.Y = ObserverPlace(((mostB[1] - high[1] * z) + (leastA[1] - low[1] * z)) / 2);
  placed.Z = static_cast<float>(z);
  return placed;
}

TObserver ShowingAllBeside(const TAstrels& bodies, const TObserver& observer, int width, int height,
                           const TViewBox& covered) {
  const double aspect = double(width) / std::max(height, 1);
  if (covered.Empty() || width <= 0 || height <= 0) return ShowingAll(bodies, observer, aspect);
  const double right = covered.Left + covered.Width, bottom = covered.Top + covered.Height;
  const TViewBox beside[] = {{0, bottom, double(width), height - bottom}, {right, 0, width - right, double(height)}};
  std::optional<TObserver> best;
  for (const TViewBox& box : beside) {
    if (box.Width < width / 4.0 || box.Height < height / 4.0) continue;
    const std::optional<TObserver> placed = ShowingAllIn(bodies, observer, width, height, box);
    // Nearer shows the bodies larger.
    if (placed && (!best || placed->Z < best->Z)) best = placed;
  }
  return best ? *best : ShowingAll(bodies, observer, aspect);
}

}  // namespace sferion
