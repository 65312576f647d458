// The depth range widened for the lines drawn beside the bodies. The fit counts the bodies
// only (view_fitting.h), so an orbit that reaches nearer than the nearest body or farther
// than the farthest, or an arrow that points out of their range, would be cut by the near
// or the far plane. Applied only while such lines are drawn: without them the view is the
// designed one, bit for bit.
#pragma once

#include <vector>

#include "model/bodies.h"
#include "view/orbit_curves.h"
#include "view/velocity_arrows.h"
#include "view/view_fitting.h"

namespace sferion {

// `projection` with its near plane brought nearer and its far plane taken farther, as far as
// it takes to hold every point of `points` in front of the eye, with a hundredth to spare; a
// range that holds them already is kept as it is. The near plane goes no nearer than the far
// one over MaxDepthRatio, so that the depth buffer still orders the bodies, unless the
// bodies' fit had it nearer already. Points at or behind the eye, or not a number, are cut
// by the near plane whatever it is: they count for nothing.
ViewProjection HoldingInDepth(const ViewProjection& projection, const std::vector<T3DPoint>& points,
                              const TObserver& observer);

// The points of the lines drawn: every orbit's, and every arrow's tip and head.
std::vector<T3DPoint> LinePoints(const std::vector<TOrbitCurve>& orbits, const TArrows& arrows);

}  // namespace sferion
