// Drawing the bodies as lit, coloured spheres from the observer's point of view, through
// OpenGL 1.1 and GLU in a compatibility context.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "model/bodies.h"
#include "view/orbit_curves.h"
#include "view/trails.h"
#include "view/velocity_arrows.h"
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

// The slices and stacks of every sphere.
inline constexpr int SphereSlices = 20, SphereStacks = 20;

// The spheres of one OpenGL context, drawn with one quadric. A sphere of a body's own radius
// comes from a display list made once per radius of the very gluSphere call a direct draw
// makes: the same vertices and normals in the same primitives, so the same pixels, without
// GLU's trigonometry and a call per vertex in every frame. A radius raised to a least size
// changes with the view and is drawn directly, as one seen once would not pay for its list.
class TSpheres {
 public:
  explicit TSpheres(GLUquadric* quadric) : quadric_(quadric) {}
  // The lists belong to the context current when they were made: let go of them while it
  // is current, before it goes. Drawing afterwards makes them anew.
  void Release();
  // One sphere about the modelview's origin; `own`: the radius is a body's own.
  void Draw(double radius, bool own);
  // Every sphere through gluSphere, as before the lists, to compare the two.
  void SetDirect(bool direct) { direct_ = direct; }
  std::size_t Lists() const { return lists_.size(); }

 private:
  GLUquadric* quadric_;
  bool direct_ = false;
  std::map<double, unsigned> lists_;  // by radius
};

// One whole frame: clear, camera, then every body in index order, each sphere with its
// radius from `radii` where that has one for it (see DrawnRadii), else with its own.
void DrawScene(const TAstrels& bodies, const TObserver& observer, TSpheres& spheres,
               const std::vector<double>& radii = {});

// After DrawScene, in its camera: each body's trail as a line in its colour, fading toward
// the oldest point, without lighting. The state the scene relies on is put back.
void DrawTrails(const TTrails& trails, const TAstrels& bodies);

// After DrawScene, in its camera: each body's osculating orbit as a line in a dim version of
// its colour, and each velocity arrow in its body's full colour, without lighting. A line
// hides nothing behind it, and the bodies' spheres still hide the lines behind them.
void DrawOrbits(const std::vector<TOrbitCurve>& curves, const TAstrels& bodies);
void DrawArrows(const TArrows& arrows, const TAstrels& bodies);

// After DrawScene, in its camera: the plane an edit in the view moves in, as the faint lines
// of its grid (PlaneGrid), blended over what lies behind and hidden by the bodies in front.
void DrawPlaneGrid(const std::vector<std::array<T3DPoint, 2>>& lines);
inline constexpr std::array<float, 4> PlaneGridColour = {0.45f, 0.65f, 1.0f, 0.4f};

// After DrawScene, in its camera: a thin light ring about each body whose colour is too dark
// to see on black (DarkOnBlack), a little wider than its disc as drawn (radii as DrawScene
// takes them) and facing the eye, so that such a body still shows where it is.
void DrawDarkOutlines(const TAstrels& bodies, const TObserver& observer, const std::vector<double>& radii = {});
inline constexpr float DarkOutlineGrey = 0.5f;       // the ring's grey
inline constexpr double DarkOutlineWidening = 1.15;  // its radius over the disc's

// The view's whole frame as the window draws it, in the projection given: the bodies with
// `radii` (as DrawScene takes them), the rings about the dark ones, then the trails, the
// orbits and the arrows of those given. The window and the films draw through it alike.
void DrawView(const TAstrels& shown, const TObserver& observer, const ViewProjection& projection, TSpheres& spheres,
              const std::vector<double>& radii, const TTrails* trails, bool orbits, const TArrows* arrows);

// How bright an orbit is against its body: a share of each channel.
inline constexpr float OrbitDimming = 0.45f;

}  // namespace sferion
