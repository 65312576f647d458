/*
 * Draws one view frame through fixed-function OpenGL. DrawView sets the projection, then DrawScene
 * clears, loads the camera into the modelview matrix and draws each body's sphere inside its own
 * push and pop. The passes after it (dark rings, trails, orbits, arrows) draw in that same camera,
 * in the bodies' coordinates. TSpheres caches each body-radius sphere as a display list. The line
 * passes save and restore attribute state, so lighting and depth writing are back on for the next
 * frame.
 */
#include "view/scene_drawing.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "model/colour.h"

namespace sferion {

std::array<float, 4> DiffuseColour(TColor color) {
  // Divided in extended precision and rounded once to single, as every stored value is.
  const auto channel = [](int value) { return static_cast<float>(static_cast<long double>(value) / 255); };
  return {channel(RedOf(color)), channel(GreenOf(color)), channel(BlueOf(color)), 1.0f};
}

void PrepareContext() {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
}

void ApplyProjection(const ViewProjection& projection) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // gluPerspective multiplies the current matrix, hence the identity first.
  gluPerspective(projection.FieldOfView, projection.Aspect, projection.Near, projection.Far);
  glViewport(0, 0, projection.Width, projection.Height);
  glMatrixMode(GL_MODELVIEW);
}

void TSpheres::Release() {
  for (const auto& [radius, list] : lists_) glDeleteLists(list, 1);
  lists_.clear();
}

void TSpheres::Draw(double radius, bool own) {
  // A non-finite radius cannot serve as a std::map key: NaN breaks its ordering. Keys are exact
  // doubles, so radii differing in the last bit get separate lists.
  if (direct_ || !own || !std::isfinite(radius)) return gluSphere(quadric_, radius, SphereSlices, SphereStacks);
  auto at = lists_.find(radius);
  if (at == lists_.end()) {
    // Sets come and go with every commit: past twice the most a set holds, start over.
    if (lists_.size() >= 2 * MaxBodies) Release();
    const GLuint list = glGenLists(1);
    // glGenLists gives 0 when it cannot allocate; the sphere is then drawn directly.
    if (list == 0) return gluSphere(quadric_, radius, SphereSlices, SphereStacks);
    // GL_COMPILE records without drawing, which is why the list is called afterwards even on first
    // use.
    glNewList(list, GL_COMPILE);
    gluSphere(quadric_, radius, SphereSlices, SphereStacks);
    glEndList();
    at = lists_.emplace(radius, list).first;
  }
  glCallList(at->second);
}

void DrawScene(const TAstrels& bodies, const TObserver& observer, TSpheres& spheres, const std::vector<double>& radii) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  // Translation is applied first, so vertices are rotated about y by W, then about x by V, then
  // shifted by the observer's negated place.
  glTranslatef(-observer.X, -observer.Y, -observer.Z);
  glRotatef(observer.V, 1, 0, 0);
  glRotatef(observer.W, 0, 1, 0);
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const TAstrel& body = bodies[k];
    const std::array<float, 4> colour = DiffuseColour(body.Color);
    glPushMatrix();
    glTranslatef(body.P.X, body.P.Y, body.P.Z);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour.data());
    const double radius = k < radii.size() ? radii[k] : body.R;
    // Own only when the used radius equals the body's radius exactly, so a raised radius is never
    // cached.
    spheres.Draw(radius, radius == double(body.R));
    glPopMatrix();
  }
}

void DrawTrails(const TTrails& trails, const TAstrels& bodies) {
  // Client array state is not part of these attributes, so it is disabled by hand at the end.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);  // a trail never hides what lies behind it
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  std::vector<T3DPoint> points;
  std::vector<std::array<float, 4>> colours;
  for (std::size_t k = 0; k < bodies.size() && k < trails.Bodies(); ++k) {
    const std::size_t count = trails.PointsOf(k, points);
    if (count < 2) continue;
    const std::array<float, 4> colour = DiffuseColour(bodies[k].Color);
    colours.resize(count);
    for (std::size_t n = 0; n < count; ++n)
      colours[n] = {colour[0], colour[1], colour[2], static_cast<float>(n + 1) / static_cast<float>(count)};
    glVertexPointer(3, GL_FLOAT, sizeof(T3DPoint), points.data());
    glColorPointer(4, GL_FLOAT, sizeof(colours[0]), colours.data());
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(count));
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glPopAttrib();
}

namespace {

// Lines without lighting, their depth tested but not written, the state put back after.
class TLineState {
 public:
  // GL_CURRENT_BIT saves the current colour, so the colours set inside do not outlast the pass.
  // The depth test stays enabled; only its writes stop.
  TLineState() {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
  }
  ~TLineState() { glPopAttrib(); }
  TLineState(const TLineState&) = delete;
  TLineState& operator=(const TLineState&) = delete;
};

}  // namespace

void DrawOrbits(const std::vector<TOrbitCurve>& curves, const TAstrels& bodies) {
  const TLineState state;
  glEnableClientState(GL_VERTEX_ARRAY);
  for (const TOrbitCurve& curve : curves) {
    if (curve.Body >= bodies.size() || curve.Points.size() < 2) continue;
    const std::array<float, 4> colour = DiffuseColour(bodies[curve.Body].Color);
    // A channel of 1 becomes 0.45.
    glColor3f(colour[0] * OrbitDimming, colour[1] * OrbitDimming, colour[2] * OrbitDimming);
    glVertexPointer(3, GL_FLOAT, sizeof(T3DPoint), curve.Points.data());
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(curve.Points.size()));
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawPlaneGrid(const std::vector<std::array<T3DPoint, 2>>& lines) {
  if (lines.empty()) return;
  const TLineState state;
  // Nested inside the line state, and popped before it.
  glPushAttrib(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(PlaneGridColour[0], PlaneGridColour[1], PlaneGridColour[2], PlaneGridColour[3]);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(T3DPoint), lines.data());
  // Each entry is two endpoints, so the array holds 2·size vertices, one segment per pair.
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(2 * lines.size()));
  glDisableClientState(GL_VERTEX_ARRAY);
  glPopAttrib();
}

void DrawDarkOutlines(const TAstrels& bodies, const TObserver& observer, const std::vector<double>& radii) {
  // Constructed on the first dark body and popped when the function returns.
  std::optional<TLineState> state;  // only once a dark body is found: a scene without one is drawn as before
  const TVector3 eye = EyePlace(observer);
  constexpr int Segments = 48;
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const TAstrel& body = bodies[k];
    if (!DarkOnBlack(body.Color)) continue;
    const double radius = std::fabs(k < radii.size() ? radii[k] : double(body.R)) * DarkOutlineWidening;
    // Two directions across the line of sight, in the bodies' coordinates.
    const double sight[3] = {body.P.X - double(eye.X), body.P.Y - double(eye.Y), body.P.Z - double(eye.Z)};
    const double sightLength = std::hypot(sight[0], sight[1], sight[2]);
    // An eye at the body's centre gives no direction of sight.
    if (!(radius > 0) || !std::isfinite(radius) || !(sightLength > 0) || !std::isfinite(sightLength)) continue;
    const double n[3] = {sight[0] / sightLength, sight[1] / sightLength, sight[2] / sightLength};
    // Crossing with x, or with y when the sight is nearly along x, keeps the cross product far
    // from zero.
    const double helper[3] = {std::fabs(n[0]) < 0.9 ? 1.0 : 0.0, std::fabs(n[0]) < 0.9 ? 0.0 : 1.0, 0};
    double u[3] = {n[1] * helper[2] - n[2] * helper[1], n[2] * helper[0] - n[0] * helper[2],
                   n[0] * helper[1] - n[1] * helper[0]};
    const double uLength = std::hypot(u[0], u[1], u[2]);
    for (double& c : u) c /= uLength;
    // n and u are perpendicular unit vectors, so w is already of unit length.
    const double w[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    if (!state) state.emplace();
    glColor3f(DarkOutlineGrey, DarkOutlineGrey, DarkOutlineGrey);
    glBegin(GL_LINE_LOOP);
    for (int s = 0; s < Segments; ++s) {
      const double angle = 2 * std::numbers::pi * s / Segments;
      // A radius of 2 is widened to 2.3. The ring lies in the plane facing the eye, centred on the
      // body.
      const double c = radius * std::cos(angle), d = radius * std::sin(angle);
      glVertex3d(body.P.X + c * u[0] + d * w[0], body.P.Y + c * u[1] + d * w[1], body.P.Z + c * u[2] + d * w[2]);
    }
    glEnd();
  }
}

void DrawArrows(const TArrows& arrows, const TAstrels& bodies) {
  const TLineState state;
  glBegin(GL_LINES);
  for (const TArrow& arrow : arrows.Arrows) {
    if (arrow.Body >= bodies.size()) continue;
    const std::array<float, 4> colour = DiffuseColour(bodies[arrow.Body].Color);
    glColor3f(colour[0], colour[1], colour[2]);
    // Three segments per arrow, all ending at the tip: the shaft and the two barbs. glColor is
    // allowed between glBegin and glEnd.
    for (const T3DPoint* from : {&arrow.Tail, &arrow.HeadLeft, &arrow.HeadRight}) {
      glVertex3f(from->X, from->Y, from->Z);
      glVertex3f(arrow.Tip.X, arrow.Tip.Y, arrow.Tip.Z);
    }
  }
  glEnd();
}

void DrawView(const TAstrels& shown, const TObserver& observer, const ViewProjection& projection, TSpheres& spheres,
              const std::vector<double>& radii, const TTrails* trails, bool orbits, const TArrows* arrows) {
  // DrawScene must come before the other passes: it clears the buffers and sets the camera they
  // draw in. Orbits are recomputed from the shown bodies on every frame.
  ApplyProjection(projection);
  DrawScene(shown, observer, spheres, radii);
  DrawDarkOutlines(shown, observer, radii);
  if (trails) DrawTrails(*trails, shown);
  if (orbits) DrawOrbits(OrbitCurves(shown), shown);
  if (arrows) DrawArrows(*arrows, shown);
}

}  // namespace sferion
