// The point the view is drawn about: the world's origin, the centre of mass, or a body.
// Only the picture moves; the bodies, the physics and the files do not.
#pragma once

#include <cstddef>

#include "model/bodies.h"
#include "model/orbit.h"

namespace sferion {

struct TFrame {
  enum Kind { World, CentreOfMass, Body };
  Kind Of = World;
  std::size_t Index = 0;  // the body, for Body
  bool operator==(const TFrame&) const = default;
};

// Where the frame's origin stands among `bodies`; the world's origin when it cannot be had
// (no such body, no mass).
T3DPoint FrameOrigin(const TAstrels& bodies, const TFrame& frame);

// Where the frame's origin stands and how it moves, in extended precision, unrounded: what a
// body's place and velocity in the frame are measured from. The world's origin at rest when
// it cannot be had.
TStateVector FrameMotion(const TAstrels& bodies, const TFrame& frame);

// The bodies as the view draws them: positions relative to `origin`.
void RelativeTo(const TAstrels& bodies, const T3DPoint& origin, TAstrels& shown);

}  // namespace sferion
