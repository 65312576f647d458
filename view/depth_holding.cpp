/*
 * Widens a projection's depth range to hold the orbit and arrow points drawn beside the bodies.
 * LinePoints gathers those points, and HoldingInDepth measures each one's eye depth and only ever
 * moves the planes outward.
 */
#include "view/depth_holding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sferion {

ViewProjection HoldingInDepth(const ViewProjection& projection, const std::vector<T3DPoint>& points,
                              const TObserver& observer) {
  double nearest = std::numeric_limits<double>::infinity(), farthest = 0;
  for (const T3DPoint& point : points) {
    const double depth = EyeDepth(point, observer);
    if (!(depth > 0) || !std::isfinite(depth)) continue;
    nearest = std::min(nearest, depth);
    farthest = std::max(farthest, depth);
  }
  // No point lay in front of the eye at a finite depth, so farthest is still 0 and the range is
  // kept.
  if (!(farthest > 0)) return projection;
  ViewProjection held = projection;
  if (farthest > projection.Far) held.Far = farthest * 1.01;
  // The floor uses the widened far plane, so pushing the far plane out also raises the nearest the
  // near plane may come.
  if (nearest < projection.Near)
    held.Near = std::min(projection.Near, std::max(nearest * 0.99, held.Far / MaxDepthRatio));
  return held;
}

std::vector<T3DPoint> LinePoints(const std::vector<TOrbitCurve>& orbits, const TArrows& arrows) {
  std::vector<T3DPoint> points;
  for (const TOrbitCurve& orbit : orbits) points.insert(points.end(), orbit.Points.begin(), orbit.Points.end());
  for (const TArrow& arrow : arrows.Arrows) {
    points.push_back(arrow.Tip);
    points.push_back(arrow.HeadLeft);
    points.push_back(arrow.HeadRight);
  }
  return points;
}

}  // namespace sferion
