// Drawing the bodies as lit, coloured spheres from the observer's point of view, through
// OpenGL 1.1 and GLU in a compatibility context.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/bodies.h"
#include "view/trails.h"
#include "view/view_fitting.h"

struct GLUquadric;

namespace sferion {

// The diffuse colour of a body: the three low bytes of Color over 255 as singles, alpha 1.
std::array<float, 4> DiffuseColour(TColor color);

// Depth test, lighting and the first light, once per context; all other state stays at
// the defaults of OpenGL 1.1, which the picture relies on.
void PrepareContext();

// Projection matrix and viewport from the last fit; leaves the modelview matrix current.
void ApplyProjection(const ViewProjection& projection);

// One whole frame: clear, camera, then every body in index order, each sphere with its
// radius from `radii` where that has one for it (see DrawnRadii), else with its own.
void DrawScene(const TAstrels& bodies, const TObserver& observer, GLUquadric* quadric,
               const std::vector<double>& radii = {});

// After DrawScene, in its camera: each body's trail as a line in its colour, fading toward
// the oldest point, without lighting. The state the scene relies on is put back.
void DrawTrails(const TTrails& trails, const TAstrels& bodies);

}  // namespace sferion
