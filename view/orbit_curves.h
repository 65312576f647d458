// The osculating orbit of each body about its primary as a curve to draw: the whole ellipse
// of a bound orbit, or the stretch of an open one (hyperbola or parabola) near the body.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/bodies.h"
#include "model/orbit.h"

namespace sferion {

// Points of a curve, and the farthest an open one reaches, as a multiple of the body's
// present distance from its primary.
inline constexpr int OrbitCurvePoints = 180;
inline constexpr long double OpenArcReach = 3;

// The conic of a relative state (body less primary) under `mu`, as points relative to the
// primary. An ellipse is `count` points evenly spaced in eccentric anomaly from the
// pericentre, and the first again at the end, so that a strip of them closes. An open orbit
// is the arc within OpenArcReach times the body's present distance, `count` + 1 points evenly
// spaced in true anomaly, with the body's own place among them. A state that defines no
// plane (no angular momentum), no mass or anything not a number gives no points.
std::vector<std::array<double, 3>> OrbitCurve(const TStateVector& relative, long double mu,
                                              int count = OrbitCurvePoints);

struct TOrbitCurve {
  std::size_t Body = 0, Primary = 0;
  std::vector<T3DPoint> Points;  // in the bodies' coordinates: about the primary's place
};

// Every body's orbit about its primary (PrimaryOf) where that is at least as heavy (the
// heaviest body goes round nothing), among `bodies` as shown: the shape from
// their places, velocities and masses, placed about where the primary is shown.
std::vector<TOrbitCurve> OrbitCurves(const TAstrels& bodies);

}  // namespace sferion
