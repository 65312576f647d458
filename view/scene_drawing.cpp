#include "view/scene_drawing.h"

#include <GL/gl.h>
#include <GL/glu.h>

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

void DrawScene(const TAstrels& bodies, const TObserver& observer, GLUquadric* quadric) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glTranslatef(-observer.X, -observer.Y, -observer.Z);
  glRotatef(observer.V, 1, 0, 0);
  glRotatef(observer.W, 0, 1, 0);
  for (const TAstrel& body : bodies) {
    const std::array<float, 4> colour = DiffuseColour(body.Color);
    glPushMatrix();
    glTranslatef(body.P.X, body.P.Y, body.P.Z);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, colour.data());
    gluSphere(quadric, body.R, 20, 20);
    glPopMatrix();
  }
}

}  // namespace sferion
