/*
 * Turns a press and a drag on a velocity arrow's head into a change of velocity. OnArrowHead
 * compares the press with the tip as PointOnScreen projects it. The first DraggedArrowChange
 * builds a plane through the tip facing the screen and hands it to the second, which moves the
 * point in that plane and divides by the arrow scale. ChangeInFrame then turns a change wanted in
 * the centre-of-mass frame into one of the body's own velocity.
 */
#include "view/arrow_dragging.h"

#include <cmath>

#include "view/unprojection.h"

namespace sferion {

std::optional<std::array<double, 2>> PointOnScreen(const T3DPoint& point, const TObserver& observer,
                                                   const ViewProjection& projection) {
  TAstrel at;
  at.P = point;
  // One body in gives one centre out, so front() is the point's own.
  return ProjectedCentres({at}, observer, projection).front();
}

std::optional<TArrow> ArrowOf(const TArrows& arrows, std::size_t body) {
  for (const TArrow& arrow : arrows.Arrows)
    if (arrow.Body == body) return arrow;
  return std::nullopt;
}

bool OnArrowHead(const TArrow& arrow, double x, double y, const TObserver& observer, const ViewProjection& projection,
                 double tolerance) {
  const std::optional<std::array<double, 2>> tip = PointOnScreen(arrow.Tip, observer, projection);
  return tip && std::hypot(x - (*tip)[0], y - (*tip)[1]) <= tolerance;
}

std::optional<TVector3> DraggedArrowChange(const TArrow& arrow, double scale, const std::array<double, 2>& from,
                                           const std::array<double, 2>& to, const TObserver& observer,
                                           const ViewProjection& projection) {
  const TEditPlane plane{{arrow.Tip.X, arrow.Tip.Y, arrow.Tip.Z}, ScreenNormal(observer), ScreenRight(observer)};
  return DraggedArrowChange(plane, scale, from, to, observer, projection);
}

std::optional<TVector3> DraggedArrowChange(const TEditPlane& plane, double scale, const std::array<double, 2>& from,
                                           const std::array<double, 2>& to, const TObserver& observer,
                                           const ViewProjection& projection) {
  // Zero, negative, NaN and infinite scales are turned away before anything is divided by them.
  if (!(scale > 0) || !std::isfinite(scale)) return std::nullopt;
  const std::optional<TPoint3> moved = DraggedInPlane(plane, from, to, observer, projection);
  if (!moved) return std::nullopt;
  const TVector3 change{(*moved)[0] / scale, (*moved)[1] / scale, (*moved)[2] / scale};
  if (!std::isfinite(change.X) || !std::isfinite(change.Y) || !std::isfinite(change.Z)) return std::nullopt;
  return change;
}

TVector3 ChangeInFrame(const TAstrels& bodies, const TFrame& frame, std::size_t body, const TVector3& change) {
  if (frame.Of != TFrame::CentreOfMass || body >= bodies.size()) return change;
  long double mass = 0;
  for (const TAstrel& each : bodies) mass += each.M;
  const long double rest = mass - bodies[body].M;
  // A body holding all the mass, or masses that leave no positive rest, gets the change as it is.
  if (!(rest > 0) || !std::isfinite(static_cast<double>(mass))) return change;
  // Example: masses 1 and 3, body 0 changed: mass 4, rest 3, by 4/3. A wanted 3 m/s in the frame
  // becomes 4 m/s of the body's own, since the centre then moves by a quarter of that, 1 m/s,
  // leaving 3.
  const long double by = mass / rest;
  return {change.X * by, change.Y * by, change.Z * by};
}

}  // namespace sferion
