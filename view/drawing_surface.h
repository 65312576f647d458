// The drawing panel: an OpenGL surface whose context lives as long as the panel. The form
// owns what is drawn; the surface only tells it when to set up, draw and let go.
#pragma once

#include <QOpenGLWidget>
#include <functional>

namespace sferion {

class TDrawingSurface : public QOpenGLWidget {
  Q_OBJECT
 public:
  explicit TDrawingSurface(QWidget* parent = nullptr);
  ~TDrawingSurface() override;

  std::function<void()> OnCreate;   // context just made current for the first time
  std::function<void()> OnPaint;    // draw one whole frame
  std::function<void()> OnRelease;  // context current for the last time

  // What the platform gave for the requested double-buffered RGBA surface with depth.
  QSurfaceFormat GrantedFormat() const;

  int FramesDrawn() const { return framesDrawn_; }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  void Release();
  int framesDrawn_ = 0;
  bool released_ = false;
};

// The format asked of the platform: 24-bit colour, a 32-bit depth buffer (the platform may
// give less), double buffering, no frame limit. Set before the application object exists.
QSurfaceFormat RequestedSurfaceFormat();

}  // namespace sferion
