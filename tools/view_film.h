// Films of the view made without a window or a display: the frames drawn as the window's
// view draws them, through OpenGL on Mesa's surfaceless EGL, with the names and the readout
// written over them by the window's own overlay, and encoded by TVideoWriter.
#pragma once

#include <QImage>
#include <QStringList>
#include <memory>

#include "tools/runner.h"

namespace sferion {

class TSession;

// What a frame holds besides the bodies.
struct TViewLayers {
  bool Trails = false, Labels = false, Arrows = false, Orbits = false;
  // The readout's lines, written on its panel in the top left corner as in the window; none:
  // no panel.
  QStringList Readout;
};

// Frames of width × height of one session's view. The trails are the frames' own: a point
// each frame, as the window records one each time it draws.
class TViewFrames {
 public:
  // Throws a failure in plain words where the system gives no OpenGL without a display.
  TViewFrames(int width, int height, TViewLayers layers);
  ~TViewFrames();
  TViewFrames(const TViewFrames&) = delete;
  TViewFrames& operator=(const TViewFrames&) = delete;

  // The view of the session as it stands, in QImage::Format_RGB32. The frames' OpenGL
  // context is current only within: a thread that has another one current (a window's)
  // releases it first (QOpenGLWidget::doneCurrent).
  const QImage& Draw(const TSession& session);

  struct TState;

 private:
  std::unique_ptr<TState> state_;
};

// A film for the runner (a TFilmMaker): throws a failure in plain words when it cannot be
// made (no OpenGL, a file that cannot be written, ...).
std::unique_ptr<TFilm> MakeViewFilm(const TFilmOptions& options);

}  // namespace sferion
