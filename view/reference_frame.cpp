/*
 * Finds where the view's origin stands and moves, either a body's state or the mass-weighted mean
 * of all bodies, and shifts a copy of the bodies by a given origin. A World frame, an out-of-range
 * body index, zero total mass or an overflowing sum gives a default-constructed result.
 */
#include "view/reference_frame.h"

#include <cmath>

namespace sferion {

T3DPoint FrameOrigin(const TAstrels& bodies, const TFrame& frame) {
  // An out-of-range index falls through to the next test, which returns the default for a Body
  // frame.
  if (frame.Of == TFrame::Body && frame.Index < bodies.size()) return bodies[frame.Index].P;
  if (frame.Of != TFrame::CentreOfMass) return {};
  // Masses 1 and 3 at x = 0 and x = 4 give (0 + 12)/4 = 3.
  long double mass = 0, x = 0, y = 0, z = 0;
  for (const TAstrel& body : bodies) {
    mass += body.M;
    x += static_cast<long double>(body.M) * body.P.X;
    y += static_cast<long double>(body.M) * body.P.Y;
    z += static_cast<long double>(body.M) * body.P.Z;
  }
  // Empty lists or masses summing to zero would divide by zero here.
  if (mass == 0 || !std::isfinite(static_cast<double>(mass))) return {};
  return {static_cast<float>(x / mass), static_cast<float>(y / mass), static_cast<float>(z / mass)};
}

TStateVector FrameMotion(const TAstrels& bodies, const TFrame& frame) {
  if (frame.Of == TFrame::Body && frame.Index < bodies.size()) {
    const TAstrel& body = bodies[frame.Index];
    return {{body.P.X, body.P.Y, body.P.Z}, {body.V.X, body.V.Y, body.V.Z}};
  }
  if (frame.Of != TFrame::CentreOfMass) return {};
  long double mass = 0;
  TStateVector sum;
  for (const TAstrel& body : bodies) {
    const long double m = body.M;
    mass += m;
    sum.Position = {sum.Position.X + m * body.P.X, sum.Position.Y + m * body.P.Y, sum.Position.Z + m * body.P.Z};
    sum.Velocity = {sum.Velocity.X + m * body.V.X, sum.Velocity.Y + m * body.V.Y, sum.Velocity.Z + m * body.V.Z};
  }
  if (mass == 0 || !std::isfinite(static_cast<double>(mass))) return {};
  return {{sum.Position.X / mass, sum.Position.Y / mass, sum.Position.Z / mass},
          {sum.Velocity.X / mass, sum.Velocity.Y / mass, sum.Velocity.Z / mass}};
}

// Only positions shift; velocities, masses and the rest are copied as they are.
void RelativeTo(const TAstrels& bodies, const T3DPoint& origin, TAstrels& shown) {
  shown = bodies;
  for (TAstrel& body : shown) {
    body.P.X -= origin.X;
    body.P.Y -= origin.Y;
    body.P.Z -= origin.Z;
  }
}

}  // namespace sferion
