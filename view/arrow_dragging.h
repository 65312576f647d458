// Taking a velocity arrow by its head: whether a point of the view is on the head, and the
// change of velocity that moving the head across the screen stands for.
#pragma once

#include <array>
#include <optional>

#include "model/bodies.h"
#include "model/vector3.h"
#include "view/edit_plane.h"
#include "view/reference_frame.h"
#include "view/velocity_arrows.h"
#include "view/view_fitting.h"

namespace sferion {

// How far from an arrow's tip a press still takes its head: as far as a click picks a body.
inline constexpr double ArrowGripTolerance = 5;  // pixels

// Where a point of the scene lands in the projection's viewport, from its top left; nothing
// for a point at or behind the eye, or not a number.
std::optional<std::array<double, 2>> PointOnScreen(const T3DPoint& point, const TObserver& observer,
                                                   const ViewProjection& projection);

// The arrow of body `body` among `arrows`; nothing when it has none.
std::optional<TArrow> ArrowOf(const TArrows& arrows, std::size_t body);

// Whether the pixel (x, y) is within `tolerance` pixels of the tip of `arrow` as drawn.
bool OnArrowHead(const TArrow& arrow, double x, double y, const TObserver& observer, const ViewProjection& projection,
                 double tolerance = ArrowGripTolerance);

// The change of velocity that moving the head of `arrow` from the pixel `from` to `to` gives:
// the tip goes along the plane through it parallel to the screen by as much as the point
// under the mouse does, and the arrow is the velocity times `scale` (metres of arrow per m/s).
// Nothing for a tip at or behind the eye, no scale, or not a number.
std::optional<TVector3> DraggedArrowChange(const TArrow& arrow, double scale, const std::array<double, 2>& from,
                                           const std::array<double, 2>& to, const TObserver& observer,
                                           const ViewProjection& projection);
// The same with the tip held in `plane` (EditPlane through the tip): parallel to the
// body's orbital plane, a change that leaves the orbit's plane where it is.
std::optional<TVector3> DraggedArrowChange(const TEditPlane& plane, double scale, const std::array<double, 2>& from,
                                           const std::array<double, 2>& to, const TObserver& observer,
                                           const ViewProjection& projection);

// The change of body `body`'s own velocity that changes its velocity in `frame` by `change`:
// the same, but in the frame of the centre of mass, which the body's change moves along by its
// share of the mass, more by that share. A body that holds all the mass keeps its velocity in
// that frame whatever it is given: the change itself then.
TVector3 ChangeInFrame(const TAstrels& bodies, const TFrame& frame, std::size_t body, const TVector3& change);

}  // namespace sferion
