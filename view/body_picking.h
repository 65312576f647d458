// Which body a click in the view points at: each body's disc where the projection draws it,
// and the hit nearest to the eye.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "model/bodies.h"
#include "view/view_fitting.h"

namespace sferion {

// A body's disc in the projection's viewport, from its top left: its centre, its radius as
// drawn and how far in front of the eye its nearest point is.
struct TScreenDisc {
  double X = 0, Y = 0;
  double Radius = 0;  // pixels
  double Near = 0;    // metres: the centre's depth less the radius drawn
};

// How far beyond its disc a click still picks a body: a body a pixel across can be hit.
inline constexpr double PickTolerance = 4;  // pixels

// Each body's disc as the scene draws it: with its radius from `radii` where that has one
// for it (see DrawnRadii), else its own. Nothing for a body at or behind the eye, or whose
// place or radius is not a number.
std::vector<std::optional<TScreenDisc>> ScreenDiscs(const TAstrels& bodies, const TObserver& observer,
                                                    const ViewProjection& projection,
                                                    const std::vector<double>& radii = {});

// The body whose disc, widened by `tolerance` pixels, holds the point (x, y); where several
// do, the one whose near side is nearest to the eye, the earlier of equals. Nothing for a
// point clear of every disc.
std::optional<std::size_t> PickBody(const std::vector<std::optional<TScreenDisc>>& discs, double x, double y,
                                    double tolerance = PickTolerance);

}  // namespace sferion
