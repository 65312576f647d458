// A body put into a set with the mouse: where it pulls hardest from, what it moves with, and
// how it looks beside the bodies already there.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "model/bodies.h"
#include "model/colour.h"
#include "model/vector3.h"

namespace sferion {

// The body whose pull is the strongest at `at` (the largest GM/r²): the one a new body there
// orbits. Bodies without a positive mass, at `at` itself, or whose place is not a number take
// no part; the earlier of equals. Nothing when none is left.
std::optional<std::size_t> StrongestPuller(const TAstrels& bodies, const TVector3& at);

// The light colours new bodies take: each at least LightLuma bright (LumaOf) on the view's
// black, no two of them alike.
inline constexpr double LightLuma = 0.7;
inline constexpr std::array<TColor, 8> LightColours = {
    PackColor(255, 255, 160), PackColor(160, 220, 255), PackColor(255, 180, 200), PackColor(180, 255, 180),
    PackColor(255, 210, 150), PackColor(220, 190, 255), PackColor(160, 255, 240), PackColor(240, 240, 240),
};

// Two colours look alike when no channel differs by more than AlikeLevels of 255: a colour
// kept at five bits a channel (#F8F8A0 for #FFFFA0), or Venus's beside a light orange, is
// the same colour to the eye. The high byte plays no part.
inline constexpr int AlikeLevels = 24;
bool ColoursAlike(TColor a, TColor b);

// The light colour for a new body at `at`: of LightColours, the one whose nearest body in a
// colour alike to it is the farthest from `at`, a colour that no body has (or none whose
// place is a number) being farther than any; the earlier in the list of equals. So every
// body nearer to `at` than the nearest of the chosen colour's has a colour unlike it, and
// bodies put one after another beside each other differ until all eight are used there.
// It depends on the bodies' places and colours alone, not on their order.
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
