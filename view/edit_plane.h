// The plane an edit in the view moves a point in: a body dragged with Ctrl, or the head of its
// velocity arrow. Plainly that is the plane through the point parallel to the screen, which
// in a tilted view leaves the body's orbital plane; with Shift it is the plane parallel to the
// body's orbit about its primary, so that the orbit keeps its plane. While the drag lasts the
// view draws the plane as a faint grid on a disc about the point.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/bodies.h"
#include "view/unprojection.h"
#include "view/view_fitting.h"

namespace sferion {

// The unit normal of the plane of body `index`'s orbit about its primary (PrimaryOf): r × v
// of the body relative to the primary, turning the right-handed way. Nothing without a
// primary, where the relative velocity is zero or runs along r (within a part in 10⁹ of the
// angle), or where the places or velocities are not numbers.
std::optional<TPoint3> OrbitNormal(const TAstrels& bodies, std::size_t index);

struct TEditPlane {
  TPoint3 Point;          // the point the edit moves, at the drag's start
  TPoint3 Normal;         // unit
  TPoint3 Along;          // unit, in the plane: the orbit's radius, or the screen's right
  bool Orbital = false;   // parallel to the body's orbital plane; else to the screen
  bool Fallback = false;  // the orbital plane was asked for, but the orbit has none
};

// The screen's unit normal and its rightward direction, in the scene's coordinates: towards
// the eye along its line of sight, and along the screen's x.
TPoint3 ScreenNormal(const TObserver& observer);
TPoint3 ScreenRight(const TObserver& observer);

// The plane in which a drag moves `point`, a point of body `index` (its centre, or the tip
// of its arrow): with `inOrbit`, the plane through `point` parallel to the body's orbital
// plane where it has one (Fallback where not); else, and then, the plane through `point`
// parallel to the screen.
TEditPlane EditPlane(const TAstrels& bodies, std::size_t index, const TPoint3& point, const TObserver& observer,
                     bool inOrbit);

// How far a point of `plane` moves as the mouse goes from the pixel `from` to `to` (the
// projection's pixels, from its top left): the difference of the points under them on the
// plane, so that a press a pixel or two off the point moves it by the drag alone. Parallel
// to the screen it is the difference at the point's depth, as the drag has always made it.
// Nothing where a line of sight misses the plane (seen edge on, or meeting it behind the
// eye), or not at a number.
std::optional<TPoint3> DraggedInPlane(const TEditPlane& plane, const std::array<double, 2>& from,
                                      const std::array<double, 2>& to, const TObserver& observer,
                                      const ViewProjection& projection);

// The point of `plane` nearest `point`: where the grid about a dragged arrow's head is
// centred, at the foot of its tail.
TPoint3 FootOn(const TEditPlane& plane, const TPoint3& point);

// How far across the grid that shows a plane reaches from its point: this share of the
// view's height at the point's depth, so that it is seen at any scale.
inline constexpr double PlaneGridReach = 0.3;
inline constexpr int PlaneGridLines = 9;  // each way, the middle ones through the point

// The grid that shows `plane` while a drag moves in it: lines of a square grid through its
// point, one way along plane.Along, PlaneGridLines each way, cut to the disc of `reach` about
// the point, and the disc's rim; each line a pair of points.
std::vector<std::array<T3DPoint, 2>> PlaneGrid(const TEditPlane& plane, double reach);

// The grid's reach for a plane through `point`: PlaneGridReach of the view's height at its
// depth, or nothing for a point at or behind the eye.
std::optional<double> PlaneGridReachAt(const TPoint3& point, const TObserver& observer,
                                       const ViewProjection& projection);

}  // namespace sferion
