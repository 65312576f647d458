/*
 * Moves and places the observer. Turn rotates a point by W about the vertical and then by V about
 * the horizontal. Turned, Zoomed and Panned derive a new observer from mouse motion, ShowingAll
 * backs the eye off until every body fits, and SceneSize gives a length for the scene. Every place
 * written passes through ObserverPlace, which keeps it within float's range.
 */
#include "view/camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "model/angles.h"
#include "model/run.h"

namespace sferion {

namespace {

double Distance(const TObserver& observer, double sceneSize) {
  const double d =
      std::sqrt(double(observer.X) * observer.X + double(observer.Y) * observer.Y + double(observer.Z) * observer.Z);
  // A zero, infinite or NaN distance falls back to sceneSize, so zoom and pan still move an
  // observer standing at the origin.
  return d > 0 && std::isfinite(d) ? d : sceneSize;
}

}  // namespace

void Turn(const TObserver& observer, double p[3]) {
  const double alpha = Radians(observer.V), beta = Radians(observer.W);
  const double x1 = std::cos(beta) * p[0] + std::sin(beta) * p[2];
  const double z1 = -std::sin(beta) * p[0] + std::cos(beta) * p[2];
  const double y2 = std::cos(alpha) * p[1] - std::sin(alpha) * z1;
  const double z2 = std::sin(alpha) * p[1] + std::cos(alpha) * z1;
  p[0] = x1;
  p[1] = y2;
  p[2] = z2;
}

TObserver Turned(const TObserver& observer, double dx, double dy) {
  TObserver turned = observer;
  turned.W = static_cast<float>(observer.W + dx * DegreesPerPixel);
  turned.V = static_cast<float>(observer.V + dy * DegreesPerPixel);
  return turned;
}

TObserver Zoomed(const TObserver& observer, double notches, double sceneSize) {
  TObserver zoomed = observer;
  // The step is a share of the distance, so each notch covers the same fraction near or far;
  // positive notches lower Z.
  zoomed.Z = ObserverPlace(observer.Z - notches * ZoomPerNotch * Distance(observer, sceneSize));
  return zoomed;
}

TObserver Panned(const TObserver& observer, double dx, double dy, int viewHeight, double sceneSize) {
  // What one pixel spans at the depth of the scene's origin.
  const double metresPerPixel =
      2 * Distance(observer, sceneSize) * std::tan(Radians(observer.Q) / 2) / std::max(viewHeight, 1);
  TObserver panned = observer;
  panned.X = ObserverPlace(observer.X - dx * metresPerPixel);
  panned.Y = ObserverPlace(observer.Y + dy * metresPerPixel);
  return panned;
}

float ObserverPlace(double metres) {
  constexpr double Largest = std::numeric_limits<float>::max();
  // A NaN stays one: a place that is no number has no nearest end of the range.
  return static_cast<float>(std::isnan(metres) ? metres : std::clamp(metres, -Largest, Largest));
}

TObserver ShowingAll(const TAstrels& bodies, const TObserver& observer, double aspect) {
  constexpr double Inf = std::numeric_limits<double>::infinity();
  double low[2] = {Inf, Inf}, high[2] = {-Inf, -Inf};
  std::vector<std::array<double, 4>> turned;  // x, y, z, radius
  for (const TAstrel& body : bodies) {
    if (!AllFinite(body) || !std::isfinite(body.R)) continue;
    double p[3] = {body.P.X, body.P.Y, body.P.Z};
    Turn(observer, p);
    const double r = std::fabs(double(body.R));
    turned.push_back({p[0], p[1], p[2], r});
    for (int k = 0; k < 2; ++k) {
      low[k] = std::min(low[k], p[k] - r);
      high[k] = std::max(high[k], p[k] + r);
    }
  }
  // With no finite body the observer comes back as it was, so z never stays at minus infinity.
  if (turned.empty()) return observer;
  TObserver placed = observer;
  const double x = (low[0] + high[0]) / 2, y = (low[1] + high[1]) / 2;
  // The field of view is clamped to 1–179 degrees so that the slope stays positive and finite.
  const double slope = std::tan(Radians(std::clamp(double(observer.Q), 1.0, 179.0)) / 2);
  double z = -Inf;
  for (const auto& [px, py, pz, r] : turned) {
    // Far enough back that the body fits the height and the width, with a little room.
    const double reach = std::max(std::fabs(py - y) + r, (std::fabs(px - x) + r) / std::max(aspect, 1e-6));
    // The body's depth plus its radius, then reach / slope beyond that for it to fit, with a tenth
    // more for room; the largest over all bodies wins.
    z = std::max(z, pz + 1.1 * reach / slope + r);
  }
  placed.X = ObserverPlace(x);
  placed.Y = ObserverPlace(y);
  placed.Z = ObserverPlace(z);
  return placed;
}

double SceneSize(const TAstrels& bodies) {
  // Starting at 1 gives a scene of no bodies, or of bodies all at the origin with no size, a size
  // of one.
  double size = 1;
  for (const TAstrel& body : bodies) {
    if (!AllFinite(body) || !std::isfinite(body.R)) continue;
    const double reach =
        std::sqrt(double(body.P.X) * body.P.X + double(body.P.Y) * body.P.Y + double(body.P.Z) * body.P.Z) +
        std::fabs(double(body.R));
    size = std::max(size, reach);
  }
  return size;
}

}  // namespace sferion
