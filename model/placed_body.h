// A body put into a set with the mouse: where it pulls hardest from, what it moves with, and
// how it looks beside the bodies already there.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "model/bodies.h"
#include "model/vector3.h"

namespace sferion {

// The body whose pull is the strongest at `at` (the largest GM/r²): the one a new body there
// orbits. Bodies without a positive mass, at `at` itself, or whose place is not a number take
// no part; the earlier of equals. Nothing when none is left.
std::optional<std::size_t> StrongestPuller(const TAstrels& bodies, const TVector3& at);

// A light colour for a new body at `at`: the first of a few light colours that none of the
// nearest bodies (up to NeighbourCount of them) has; where they use them all, the one the
// fewest of them have.
inline constexpr std::size_t NeighbourCount = 6;
TColor LightColourBeside(const TAstrels& bodies, const TVector3& at);

// A drag of `pixels` while placing sets the new body's speed relative to the body it orbits:
// this many pixels give the circular speed there, twice as many twice that, so that a short
// drag lets it fall in, a drag of about 141 pixels lets it escape.
inline constexpr double PixelsPerCircularSpeed = 100;
long double DraggedSpeed(long double circularSpeed, double pixels);

// The speed of a circular orbit at distance `r` about a body of `centralMass`, for a new
// body of `mass`.
long double CircularSpeed(float centralMass, float mass, long double r);

// A new body at `at`, orbiting the strongest puller there: a thousandth of its mass, a tenth
// of its radius (as dense), named `name` (UTF-8) and in a light colour not used beside it.
// Its velocity relative to the puller is `relative` where given, else that of a circular
// orbit in the plane square to `normal`, turning about `normal` as the right hand does. Its
// place and velocity are rounded once to single. Nothing when no body pulls there.
struct TBodyPlacedInView {
  TAstrel Body;
  std::size_t Primary = 0;  // the puller
};
std::optional<TBodyPlacedInView> BodyPlacedInView(const TAstrels& bodies, const TVector3& at, const TVector3& normal,
                                                  std::string_view name,
                                                  const std::optional<TVector3>& relative = std::nullopt);

}  // namespace sferion
