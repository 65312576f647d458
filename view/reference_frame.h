// The point the view is drawn about: the world's origin, the centre of mass, or a body.
// Only the picture moves; the bodies, the physics and the files do not.
#pragma once

#include <cstddef>

#include "model/bodies.h"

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

// The bodies as the view draws them: positions relative to `origin`.
void RelativeTo(const TAstrels& bodies, const T3DPoint& origin, TAstrels& shown);

}  // namespace sferion
