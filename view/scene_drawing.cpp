#include "view/scene_drawing.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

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
  gluPerspective(projection.FieldOfView, projection.Aspect, projection.Near, projection.Far);
  glViewport(0, 0, projection.Width, projection.Height);
  glMatrixMode(GL_MODELVIEW);
}

void TSpheres::Release() {
  for (const auto& [radius, list] : lists_) glDeleteLists(list, 1);
  lists_.clear();
}

void TSpheres::Draw(double radius, bool own) {
  if (direct_ || !own || !std::isfinite(radius)) return gluSphere(quadric_, radius, SphereSlices, SphereStacks);
  auto at = lists_.find(radius);
  if (at == lists_.end()) {
    // Sets come and go with every commit: past twice the most a set holds, start over.
    if (lists_.size() >= 2 * MaxBodies) Release();
    const GLuint list = glGenLists(1);
    if (list == 0) return gluSphere(quadric_, radius, SphereSlices, SphereStacks);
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
    spheres.Draw(radius, radius == double(body.R));
    glPopMatrix();
  }
}

void DrawTrails(const TTrails& trails, const TAstrels& bodies) {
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

}  // namespace sferion
