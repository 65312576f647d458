#include "view/drawing_surface.h"

#include <QOpenGLContext>

namespace sferion {

QSurfaceFormat RequestedSurfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(32);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setSwapInterval(0);
  return format;
}

TDrawingSurface::TDrawingSurface(QWidget* parent) : QOpenGLWidget(parent) {
  setFormat(RequestedSurfaceFormat());
  // The surface draws every pixel itself; nothing is to be erased behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSurfaceFormat TDrawingSurface::GrantedFormat() const { return context() ? context()->format() : format(); }

TDrawingSurface::~TDrawingSurface() { Release(); }

void TDrawingSurface::initializeGL() {
  // A context that goes away with its window (reparenting) is let go in order first.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TDrawingSurface::Release, Qt::UniqueConnection);
  released_ = false;
  if (OnCreate) OnCreate();
}

void TDrawingSurface::paintGL() {
  ++framesDrawn_;
  if (OnPaint) OnPaint();
}

void TDrawingSurface::Release() {
  if (released_ || !context()) return;
  released_ = true;
  makeCurrent();
  if (OnRelease) OnRelease();
  doneCurrent();
}

}  // namespace sferion
