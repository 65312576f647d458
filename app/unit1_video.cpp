// Films of the view: "Записать видео…" asks what to record, then the run goes on from where
// it stands, a frame drawn after every so many of the slider's steps, each frame the view as
// it is drawn (trails, names, arrows, orbits, the readout when shown) at the film's size.
// Afterwards the session is put back as it was kept when the recording started, so the run
// and the view are exactly as before, whether the film was finished, cancelled or failed.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include "app/application.h"
#include "app/error_report.h"
#include "app/timeline_window.h"
#include "app/unit1.h"
#include "app/video_dialog.h"
#include "data/readout_text.h"
#include "data/video_file.h"
#include "view/drawing_surface.h"
#include "view/scene_drawing.h"
#include "view/view_fitting.h"

using namespace sferion;

namespace {

// How often the event loop gets a turn while the run advances between two frames: the
// progress dialog stays live and its Cancel is taken at once, however long a frame takes.
constexpr int EventsEveryMs = 30;

// The film's frames with their names and readout, drawn by the overlay's own code at the
// film's size: the names are placed among the readout as the view places them.
class TFilmOverlay {
 public:
  TFilmOverlay(QSize size, const QFont& font) {
    holder_.resize(size);
    overlay_ = new TViewOverlay(&holder_);
    overlay_->setFont(font);
  }
  TViewOverlay& Overlay() { return *overlay_; }

 private:
  QWidget holder_;  // never shown: it only gives the overlay its size
  TViewOverlay* overlay_;
};

}  // namespace

void TForm1::BuildVideoControls() {
  VideoAction = new QAction(this);
  VideoAction->setShortcut(Qt::CTRL | Qt::Key_R);
  addAction(VideoAction);
  // Beside the picture of the view.
  const QList<QAction*> actions = ViewMenu->actions();
  const qsizetype picture = actions.indexOf(PictureReadoutAction);
  ViewMenu->insertAction(picture + 1 < actions.size() ? actions[picture + 1] : nullptr, VideoAction);
  connect(VideoAction, &QAction::triggered, this, [this] { RecordVideo(); });
  // In the timeline window too, beside its buttons: a film from the step gone to there. It is
  // the same action, taken when the action may be, and the action's key is its tip.
  TimelineVideo = new QPushButton;
  TimelineVideo->setObjectName("TimelineVideo");
  TimelineVideo->setFocusPolicy(Qt::TabFocus);
  TimelineVideo->setToolTip(VideoAction->shortcut().toString(QKeySequence::NativeText));
  Timeline->AddAction(TimelineVideo);
  connect(TimelineVideo, &QPushButton::clicked, VideoAction, &QAction::trigger);
  connect(VideoAction, &QAction::changed, TimelineVideo,
          [this] { TimelineVideo->setEnabled(VideoAction->isEnabled()); });
  VideoFileDialog = [this](const QString& last) -> std::optional<QString> {
    QString filter;
    const QString mp4 = tr("Видео MP4 (*.mp4)"), gif = tr("Анимация GIF (*.gif)");
    if (last.endsWith(".gif", Qt::CaseInsensitive)) filter = gif;
    // Only a name is chosen here; the dialog's OK asks before a file is replaced, once, for
    // the name with the ending it is given.
    const QString path = QFileDialog::getSaveFileName(this, QString(), last, mp4 + ";;" + gif, &filter,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    if (path.endsWith(".mp4", Qt::CaseInsensitive) || path.endsWith(".gif", Qt::CaseInsensitive)) return path;
    return path + (filter == gif ? ".gif" : ".mp4");
  };
}

void TForm1::RecordVideo() {
  if (recording_) return;
  // The slider's step is what the run advances by between frames.
  if (session_.Bodies().empty() || !(session_.StepLength() > 0)) {
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(),
                    session_.Bodies().empty()
                        ? tr("Видео записывает прогон: сначала откройте или создайте набор тел.")
                        : tr("Видео записывает прогон шаг за шагом: сначала выберите шаг ползунком."),
                    QMessageBox::Ok, this);
    box.setObjectName("VideoNeedsStep");
    box.exec();
    return;
  }
  const qreal ratio = Panel4->devicePixelRatioF();
  const TReadoutWords words = ReadoutWords();
  TVideoDialog dialog(
      this, LastVideo, QSize(qRound(Panel4->width() * ratio), qRound(Panel4->height() * ratio)), session_.StepLength(),
      VideoFileDialog,
      [this, words](long double seconds) {
        return QString::fromStdString(FormatDuration(seconds, InterfaceNumbers(), words));
      },
      DecimalSeparator());
  const bool accepted = dialog.exec() == QDialog::Accepted;
  LastVideo = dialog.Entry();
  if (!accepted) return;
  RecordFilm(dialog.Path(), dialog.FrameSize(), dialog.Rate(), dialog.Plan(), dialog.Gif());
}

void TForm1::RecordFilm(const QString& path, QSize size, int rate, const TVideoPlan& plan, bool gif) {
  const TVideoKind kind = gif ? TVideoKind::Gif : TVideoKind::Mp4;
  const int width = VideoSide(kind, size.width()), height = VideoSide(kind, size.height());
  auto failed = [this](const QString& why) {
    QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                    tr("Видео не записано: %1.").arg(why), QMessageBox::Ok, this);
    box.setObjectName("VideoFailed");
    box.exec();
  };
  // The encoder's reasons in the window's language; what has no words here is told as the
  // system or the encoder told it.
  auto reason = [this, &path, width, height](TFilmFault fault, const std::string& words) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    switch (fault) {
      case TFilmFault::FolderMissing:
        return tr("папки %1 нет").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
      case TFilmFault::DiskFull:
        return tr("на диске нет места");
      case TFilmFault::FileTooLarge:
        return tr("файл слишком велик для диска");
      case TFilmFault::NotWritable:
        return tr("нет права записать файл %1").arg(shown);
      case TFilmFault::IsFolder:
        return tr("%1 — папка, а не файл").arg(shown);
      case TFilmFault::NotRegularFile:
        return tr("%1 — не обычный файл").arg(shown);
      case TFilmFault::OutOfMemory:
        return tr("не хватило памяти на кадр %1×%2").arg(width).arg(height);
      case TFilmFault::None:
      case TFilmFault::Other:
        break;
    }
    return QString::fromStdString(words);
  };
  TVideoOpening opening = TVideoWriter::Open(path.toStdString(), kind, width, height, rate, TPixelLayout::Bgra);
  if (!opening.Writer) return failed(reason(opening.Fault, opening.Error));
  TVideoWriter& writer = *opening.Writer;

  Panel4->makeCurrent();
  if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) {
    Panel4->doneCurrent();
    return failed(tr("видеокарта не рисует вне окна"));
  }
  QOpenGLFramebufferObjectFormat format;
  format.setAttachment(QOpenGLFramebufferObject::Depth);
  format.setInternalTextureFormat(GL_RGB);  // the view's surface has no alpha either
  QOpenGLFramebufferObject target(width, height, format);
  Panel4->doneCurrent();
  if (!target.isValid()) return failed(tr("видеокарта не рисует кадр %1×%2").arg(width).arg(height));

  // The session kept whole, and the window's clocks held: the run advances here only.
  const TSession::TKept kept = session_.Keep();
  recording_ = true;
  VideoAction->setEnabled(false);
  OnIdle.Unhook();
  readoutTimer_->stop();

  TFilmOverlay film(QSize(width, height), Overlay->font());
  QProgressDialog progress(tr("Запись видео: %1").arg(QFileInfo(path).fileName()), tr("Отмена"), 0,
                           static_cast<int>(plan.Frames), this);
  progress.setObjectName("VideoProgress");
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  progress.show();

  QString error;
  QElapsedTimer sinceEvents;
  sinceEvents.start();
  auto events = [&] {
    if (sinceEvents.elapsed() < EventsEveryMs) return;
    QCoreApplication::processEvents();
    sinceEvents.restart();
  };
  for (long long frame = 0; frame < plan.Frames && !progress.wasCanceled(); ++frame) {
    // Between frames, in the window's own passes of StepsPerRepaint steps, so that the trails
    // have the points the view's would have.
    for (long long left = frame > 0 ? plan.StepsPerFrame : 0; left > 0 && !progress.wasCanceled();) {
      const int pass = static_cast<int>(std::min<long long>(left, session_.StepsPerRepaint()));
      session_.Advance(session_.StepLength(), pass);
      left -= pass;
      events();
    }
    if (progress.wasCanceled()) break;

    // The frame as the view draws it, by a projection fitted to the film's size.
    Panel4->makeCurrent();
    target.bind();
    // The radii and arrows as the view works them out, by the film's projection.
    const ViewProjection shown = Projection;
    Projection = FitProjection(session_.Shown(), session_.Observer(), width, height);
    Projection.Width = width;
    Projection.Height = height;
    const std::vector<double> radii = DrawnRadiiNow();
    const std::optional<TArrows> arrows = ArrowsAction->isChecked() ? std::optional(ArrowsNow()) : std::nullopt;
    DrawView(session_.Shown(), session_.Observer(), Projection, *Spheres, radii,
             session_.TrailsOn() ? &session_.Trails() : nullptr, OrbitsAction->isChecked(),
             arrows ? &*arrows : nullptr);
    std::vector<TViewOverlay::Label> labels;
    if (LabelsAction->isChecked())
      labels = BodyLabels(session_.Shown(), session_.Observer(), Projection, radii, session_.Names(), 1);
    Projection = shown;
    target.release();
    QImage picture = target.toImage(true);
    Panel4->doneCurrent();
    RefreshReadout();
    film.Overlay().SetReadout(Overlay->ReadoutLines(), Overlay->Warning(), Overlay->Alerts(), Overlay->EnergyLevel());
    film.Overlay().SetLabels(std::move(labels));
    picture = picture.convertToFormat(QImage::Format_RGB32);
    {
      QPainter painter(&picture);
      film.Overlay().Draw(painter, TViewOverlay::NameLayer | TViewOverlay::ReadoutLayer);
    }
    if (!writer.AddFrame(picture.constBits(), picture.bytesPerLine())) {
      error = reason(writer.Fault(), writer.Error());
      break;
    }
    progress.setValue(static_cast<int>(frame + 1));
    events();
  }
  if (error.isEmpty() && !progress.wasCanceled() && !writer.Finish()) error = reason(writer.Fault(), writer.Error());
  const bool cancelled = progress.wasCanceled();
  // A film not finished leaves no file: the writer's temporary goes with it.
  opening.Writer.reset();
  progress.close();

  session_.Restore(kept);
  recording_ = false;
  VideoAction->setEnabled(true);
  readoutTimer_->start();
  AfterBodiesChanged({.Sampled = true});
  FollowRun();
  if (!error.isEmpty() && !cancelled) failed(error);
}
