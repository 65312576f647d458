// Each body's velocity in the view's frame as an arrow from its centre: a shaft and a small
// head, all on one scale so that lengths compare between bodies.
#pragma once

#include <cstddef>
#include <vector>

#include "model/bodies.h"
#include "model/vector3.h"
#include "view/view_fitting.h"

namespace sferion {

// The fastest body's arrow spans this much of the view's height at its own depth. The scale
// is one for all arrows in space (metres of arrow per m/s), so an arrow's true length is
// its speed's share of the fastest; on the screen, depth and the arrow's slant to the line of
// sight shorten it as they do everything else.
inline constexpr double ArrowShareOfHeight = 0.2;
// The head's length as a share of its arrow's, and its half-width as a share of its length.
inline constexpr double ArrowHeadShare = 0.2, ArrowHeadHalfWidth = 0.5;

struct TArrow {
  std::size_t Body = 0;
  T3DPoint Tail, Tip;            // the shaft: the body's centre, and its centre plus velocity × scale
  T3DPoint HeadLeft, HeadRight;  // the head's two strokes go from here to the tip
};

struct TArrows {
  double Scale = 0;    // s: metres of arrow per m/s; 0 when there is nothing to draw
  double Longest = 0;  // m/s: the fastest body's speed, whose arrow the scale is set by
  // Whether any body moves in the frame, with an arrow or not (behind the eye, say, or too
  // fast for a scale): an empty set of arrows need not mean a set at rest.
  bool AnyMoving = false;
  std::vector<TArrow> Arrows;
};

// Where the eye stands among the bodies, in their coordinates: the point the camera's
// translation and rotations carry to the eye-space origin.
TVector3 EyePlace(const TObserver& observer);

// The arrows of `shown` (places relative to the frame's origin) moving with their stored
// velocities less `frameVelocity`. Only a body with a finite place and velocity, in front of
// the eye, gets an arrow, and sets the scale; a body at rest in the frame gets none. The
// heads open across the line of sight, so that every head is seen open.
TArrows VelocityArrows(const TAstrels& shown, const TVector3& frameVelocity, const TObserver& observer,
                       const ViewProjection& projection);

}  // namespace sferion
