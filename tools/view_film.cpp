#include "tools/view_film.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QApplication>
#include <QPainter>
#include <cfenv>
#include <new>
#include <optional>
#include <string>

#include "app/view_overlay.h"
#include "data/in_out_error.h"
#include "data/video_file.h"
#include "session/session.h"
#include "view/offscreen_context.h"
#include "view/reference_frame.h"
#include "view/scene_drawing.h"
#include "view/velocity_arrows.h"
#include "view/view_fitting.h"

namespace sferion {

namespace {

// Qt writes the names: its fonts need an application, which the runner does not have. The
// offscreen platform needs no display, and the one made here lasts as long as the program.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's notes on its platform (no runtime folder, say) are not the run's to tell: its
  // failures are told in the runner's words.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  static int argc = 1;
  static char name[] = "sferion-run";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

// The run's arithmetic is exact to the bit under the environment the program set: whatever
// the drawing and the encoding libraries do to it is undone when they return.
class TKeepFloatingPoint {
 public:
  TKeepFloatingPoint() { std::fegetenv(&environment_); }
  ~TKeepFloatingPoint() { std::fesetenv(&environment_); }
  TKeepFloatingPoint(const TKeepFloatingPoint&) = delete;
  TKeepFloatingPoint& operator=(const TKeepFloatingPoint&) = delete;

 private:
  std::fenv_t environment_;
};

}  // namespace

struct TViewFrames::TState {
  int Width = 0, Height = 0;
  TViewLayers Layers;
  std::unique_ptr<TOffscreenContext> Context;
  GLUquadric* Quadric = nullptr;
  std::optional<TSpheres> Spheres;
  TTrails Trails;
  std::unique_ptr<QWidget> View;  // the overlay's parent, never shown: it sets the overlay's size
  TViewOverlay* Overlay = nullptr;
  std::vector<std::uint8_t> Pixels;
  QImage Frame;

  ~TState() {
    if (Context && Context->MakeCurrent()) {
      if (Spheres) Spheres->Release();
      if (Quadric) gluDeleteQuadric(Quadric);
      Context->Release();
    }
  }
};

TViewFrames::TViewFrames(int width, int height, TViewLayers layers) : state_(std::make_unique<TState>()) {
  TState& s = *state_;
  s.Width = width;
  s.Height = height;
  s.Layers = std::move(layers);
  EnsureApplication();
  std::string error;
  s.Context = TOffscreenContext::Open(width, height, error);
  if (!s.Context) throw InOutError(error);
  // As the window sets up its context.
  PrepareContext();
  s.Quadric = gluNewQuadric();
  gluQuadricDrawStyle(s.Quadric, GLU_FILL);
  s.Spheres.emplace(s.Quadric);
  s.Context->Release();
  s.View = std::make_unique<QWidget>();
  s.View->setAttribute(Qt::WA_DontShowOnScreen);
  s.View->resize(width, height);
  s.Overlay = new TViewOverlay(s.View.get());
  s.Overlay->setFont(DesignedFont());
  s.Overlay->SetReadout(s.Layers.Readout, QString());
}

TViewFrames::~TViewFrames() = default;

const QImage& TViewFrames::Draw(const TSession& session) {
  TState& s = *state_;
  const TAstrels& shown = session.Shown();
  const TObserver& observer = session.Observer();
  if (s.Layers.Trails) s.Trails.Record(shown);
  // Fitted anew for every frame, as the window fits it after every change of the bodies.
  const ViewProjection projection = FitProjection(shown, observer, s.Width, s.Height);
  std::optional<TArrows> arrows;
  if (s.Layers.Arrows)
    arrows = VelocityArrows(shown, FrameMotion(session.Bodies(), session.Frame()).Velocity, observer, projection);
  // Current only while it draws, so that a window's context on the same thread is left alone.
  if (!s.Context->MakeCurrent()) throw InOutError("the OpenGL context cannot be made current");
  DrawView(shown, observer, projection, *s.Spheres, {}, s.Layers.Trails ? &s.Trails : nullptr, s.Layers.Orbits,
           arrows ? &*arrows : nullptr);
  s.Context->Read(s.Pixels);
  s.Context->Release();
  s.Frame = QImage(s.Pixels.data(), s.Width, s.Height, s.Width * 4, QImage::Format_RGB32);
  if (s.Layers.Labels) s.Overlay->SetLabels(BodyLabels(shown, observer, projection, {}, session.Names(), 1.0));
  // The names and the readout as the window's picture of the view has them.
  QPainter painter(&s.Frame);
  s.Overlay->Draw(painter, (s.Layers.Labels ? TViewOverlay::NameLayer : 0) |
                               (s.Layers.Readout.isEmpty() ? 0 : TViewOverlay::ReadoutLayer));
  return s.Frame;
}

namespace {

class TViewFilm : public TFilm {
 public:
  explicit TViewFilm(const TFilmOptions& options) : memoryWords_(MemoryWords(options)) {
    try {
      Open(options);
    } catch (const std::bad_alloc&) {
      throw InOutError(memoryWords_);
    }
  }

  void AddFrame(const TSession& session) override {
    const TKeepFloatingPoint keep;
    try {
      const QImage& frame = frames_->Draw(session);
      if (!writer_->AddFrame(frame.constBits(), frame.bytesPerLine())) throw InOutError(writer_->Error());
    } catch (const std::bad_alloc&) {
      throw InOutError(memoryWords_);
    }
  }

  void Prepare() override {
    const TKeepFloatingPoint keep;
    if (!writer_->Prepare()) throw InOutError(writer_->Error());
  }

  void Finish() override {
    const TKeepFloatingPoint keep;
    if (!writer_->Finish()) throw InOutError(writer_->Error());
  }

  bool CommitsInPlace() const override { return writer_->CommitsInPlace(); }

 private:
  // A frame's pixels, drawn, read back and converted, are allocated by the film's own code as
  // much as by the encoder's: a want of memory there is told in the same words.
  static std::string MemoryWords(const TFilmOptions& options) {
    return "not enough memory for a film of " + std::to_string(options.Width) + "×" + std::to_string(options.Height);
  }

  void Open(const TFilmOptions& options) {
    const std::optional<TVideoKind> kind = VideoKindOfPath(options.Path);
    if (!kind) throw InOutError("a film is an .mp4 or a .gif file");
    // The file first: a film that cannot be written is known before the context is made.
    TVideoOpening opening =
        TVideoWriter::Open(options.Path, *kind, options.Width, options.Height, options.Fps, TPixelLayout::Bgra);
    if (!opening.Writer) throw InOutError(opening.Error);
    writer_ = std::move(opening.Writer);
    frames_.emplace(options.Width, options.Height,
                    TViewLayers{options.Trails, options.Labels, options.Arrows, options.Orbits, {}});
  }

  std::string memoryWords_;
  std::unique_ptr<TVideoWriter> writer_;
  std::optional<TViewFrames> frames_;
};

}  // namespace

std::unique_ptr<TFilm> MakeViewFilm(const TFilmOptions& options) {
  const TKeepFloatingPoint keep;
  return std::make_unique<TViewFilm>(options);
}

}  // namespace sferion
