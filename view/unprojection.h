// From a point of the view back into the scene: the line of sight through a pixel, and where
// it meets a plane. What the mouse moves and places bodies with; the inverse of
// ProjectedCentres, through the same camera and perspective.
#pragma once

#include <array>
#include <optional>

#include "model/bodies.h"
#include "view/view_fitting.h"

namespace sferion {

using TPoint3 = std::array<double, 3>;

// The line of sight through the pixel (x, y) of the projection's viewport, from its top left,
// in the coordinates the scene is drawn in: from the eye, along a direction that is one unit
// deep in front of it (not of unit length).
struct TSightLine {
  TPoint3 Eye;
  TPoint3 Direction;
};
TSightLine SightLine(double x, double y, const TObserver& observer, const ViewProjection& projection);

// Where the line of sight through (x, y) meets the plane through `point` square to `normal`;
// nothing where it runs along the plane, meets it at or behind the eye, or not at a number.
std::optional<TPoint3> OnPlane(double x, double y, const TObserver& observer, const ViewProjection& projection,
                               const TPoint3& point, const TPoint3& normal);

// The point under (x, y) at `depth` in front of the eye: on the plane through a point at that
// depth parallel to the screen, where a body dragged across the screen stays.
TPoint3 AtDepth(double x, double y, double depth, const TObserver& observer, const ViewProjection& projection);

}  // namespace sferion
