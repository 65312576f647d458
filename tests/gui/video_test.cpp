// Recording a film of the view in a real window: "Записать видео…" from its key and from the
// view's menu, its fields typed in, a short MP4 and GIF written and read back by ffprobe, a
// recording cancelled from its progress dialog and one that cannot be written; each leaving
// the run exactly as it was, and no file but a finished film.
#include <sys/resource.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "app/application.h"
#include "app/settings.h"
#include "app/video_dialog.h"
#include "app/view_overlay.h"
#include "data/file_replacement.h"
#include "data/readout_text.h"
#include "model/body_name.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/table_support.h"
#include "tests/session_state.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

TAstrel Named(const char* name, float m, T3DPoint p, T3DPoint v, float r, TColor color) {
  TAstrel body = MakeBody(m, p, v, r);
  body.Name = EncodeName(name);
  body.Color = color;
  return body;
}

// A sun and a planet drawn large enough to be seen in a small view.
TAstrels SunAndPlanet() {
  return {Named("Солнце", 1.989e30f, {0, 0, 0}, {0, 0, 0}, 2e10f, 0x0050DCFF),
          Named("Земля", 5.97e24f, {1.496e11f, 0, 0}, {0, 29780, 0}, 1e10f, 0x00FF8246)};
}

// What ffprobe reads of a film's video stream: its codec, size and the frames it decodes.
QMap<QString, QString> Probed(const QString& path) {
  QProcess probe;
  probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=codec_name,width,height,nb_read_frames", "-of", "default=noprint_wrappers=1", path});
  if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return {};
  QMap<QString, QString> values;
  for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    values.insert(line.section('=', 0, 0), line.section('=', 1));
  return values;
}

// The film's first frame, as ffmpeg decodes it.
QImage FirstFrame(const QString& path, const QString& png) {
  QProcess decode;
  decode.start("ffmpeg", {"-v", "error", "-y", "-i", path, "-frames:v", "1", png});
  if (!decode.waitForFinished(60000) || decode.exitCode() != 0) return {};
  return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Answers the modal windows that come up, each by its object name, from within their own
// loops; counts those seen. Stops when deleted.
class TModalAnswers : public QObject {
 public:
  explicit TModalAnswers(QHash<QString, std::function<bool(QWidget*)>> answers) : answers_(std::move(answers)) {
    connect(&poll_, &QTimer::timeout, this, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible() || busy_) return;
      const auto answer = answers_.find(modal->objectName());
      if (answer == answers_.end()) {
        // Not expected: told, and closed, so that the test fails on what it checks instead of waiting.
        const auto* box = qobject_cast<QMessageBox*>(modal);
        qWarning() << "unexpected" << modal->objectName() << (box ? box->text() : QString());
        ++Seen[modal->objectName()];
        modal->close();
        return;
      }
      busy_ = true;
      // An answer that is not yet done (a progress to wait for) is asked again.
      if ((*answer)(modal)) ++Seen[modal->objectName()];
      busy_ = false;
    });
    poll_.start(10);
  }
  QHash<QString, int> Seen;

 private:
  QHash<QString, std::function<bool(QWidget*)>> answers_;
  QTimer poll_;
  bool busy_ = false;
};

void Type(QWidget* dialog, const char* field, const QString& text) {
  auto* line = dialog->findChild<QLineEdit*>(field);
  QVERIFY2(line, field);
  line->setFocus();
  QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(line, Qt::Key_Delete);
  TypeText(line, text);
  QCOMPARE(line->text(), text);
}

}  // namespace

class VideoTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  QTemporaryDir folder_;

  TDrawingSurface* View() { return Part<TDrawingSurface>(*form_, "Panel4"); }
  void PressAtView(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    View()->setFocus();
    QTest::keyClick(View(), key, modifiers);
  }
  // Ctrl+R at the view, or the action chosen from the view's menu opened by a right click.
  void Open(bool byMenu) {
    if (!byMenu) return PressAtView(Qt::Key_R, Qt::ControlModifier);
    // At the window, as the display server sends it, which makes the context menu's event.
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, View()->mapTo(form_.get(), QPoint(20, 20)));
    auto* menu = Part<QMenu>(*form_, "ViewMenu");
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(Part<QAction>(*form_, "VideoAction")).center());
  }
  // The set committed and shown whole, the slider at `slider`, the run paused or running.
  void Start(int slider, bool running) {
    CommitBodies(*form_, SunAndPlanet());
    PressAtView(Qt::Key_A);
    PressAtView(Qt::Key_T);  // trails, so that the restored run has some to compare
    PressAtView(Qt::Key_L);  // names
    Part<QSlider>(*form_, "TrackBar1")->setValue(slider);
    QTRY_VERIFY(form_->Session().Run().Steps() > 3);
    if (!running) PressAtView(Qt::Key_Space);
    QCOMPARE(form_->Session().Running(), running);
  }
  // The run's state once the window's clocks have had their turn: inside a dialog no step is
  // taken, and the readout's clock samples a stopped run once.
  std::string SettledState() {
    Wait(400);
    return StateOf(form_->Session());
  }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
    // A window narrower than designed, whose view's size is the film's: an odd width, which an
    // MP4 loses a column of.
    form_->resize(form_->minimumSizeHint().width() | 1, 520);
    QTRY_VERIFY(View()->height() > 100 && View()->width() < TForm1::DesignedSize.width());
    QVERIFY(folder_.isValid());
  }
  void cleanup() { form_.reset(); }

  // Typed with either separator, from either opening, the film has the frames the dialog
  // said, of the view's size; the run afterwards is where it was when the dialog opened.
  void aFilmHasTheFramesAndSizeAskedAndTheRunStaysWhereItWas_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("span");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("perSecond");
    QTest::addColumn<QString>("codec");
    // 1 h in 12 frames: 300 s, five steps of 60 s, between two.
    QTest::newRow("mp4 by Ctrl+R, running") << false << true << "clip.mp4"
                                            << "1 ч"
                                            << "12"
                                            << "1 ч"
                                            << "h264";
    // 0.5 h at 6 frames a second of film, 0.25 h a second: 12 frames, two and a half... three steps.
    QTest::newRow("gif from the menu, paused, commas") << true << false << "clip.gif"
                                                       << "0,5 ч"
                                                       << "6"
                                                       << "0,25 ч"
                                                       << "gif";
  }
  void aFilmHasTheFramesAndSizeAskedAndTheRunStaysWhereItWas() {
    QFETCH(bool, byMenu);
    QFETCH(bool, running);
    QFETCH(QString, file);
    QFETCH(QString, span);
    QFETCH(QString, rate);
    QFETCH(QString, perSecond);
    QFETCH(QString, codec);
    Start(10, running);
    const QString path = folder_.filePath(file);
    std::string before;
    QImage viewBefore;
    QString planText;
    bool focusedFirst = false;
    TModalAnswers answers({{"VideoDialog",
                            [&](QWidget* dialog) {
                              focusedFirst = dialog->focusWidget() == dialog->findChild<QLineEdit*>("File");
                              before = SettledState();
                              viewBefore = ViewPixels(*form_);
                              Type(dialog, "File", path);
                              Type(dialog, "Span", span);
                              Type(dialog, "FrameRate", rate);
                              Type(dialog, "PerSecond", perSecond);
                              planText = dialog->findChild<QLabel*>("PlanText")->text();
                              QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
                              return true;
                            }},
                           {"VideoProgress", [](QWidget*) { return false; }}});
    Open(byMenu);
    QCOMPARE(answers.Seen.value("VideoDialog"), 1);
    QVERIFY(focusedFirst);
    QVERIFY2(planText.contains(QStringLiteral("кадров 12 ")), qPrintable(planText));
    // Back where it was, to the last bit, before the window takes another step.
    QCOMPARE(StateOf(form_->Session()), before);
    QCOMPARE(form_->Session().Running(), running);
    QCOMPARE(ViewPixels(*form_), viewBefore);

    QVERIFY(QFileInfo(path).isFile());
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), QStringList{file});
    const QMap<QString, QString> probed = Probed(path);
    QCOMPARE(probed.value("codec_name"), codec);
    QCOMPARE(probed.value("nb_read_frames"), QString("12"));
    const int width = View()->width(), height = View()->height();
    const bool gif = codec == "gif";
    QCOMPARE(probed.value("width").toInt(), gif ? width : width & ~1);
    QCOMPARE(probed.value("height").toInt(), gif ? height : height & ~1);

    // The first frame is the view as it stood: its bodies where the view draws them.
    const QImage first = FirstFrame(path, folder_.filePath("first.png"));
    QVERIFY(!first.isNull());
    for (std::size_t k = 0; k < 2; ++k) {
      const std::optional<QPointF> at = form_->BodyOnScreen(k);
      QVERIFY(at);
      const QColor shown = viewBefore.pixelColor(at->toPoint()), filmed = first.pixelColor(at->toPoint());
      QVERIFY(shown.value() > 60);
      QVERIFY2(std::abs(shown.red() - filmed.red()) < 48 && std::abs(shown.green() - filmed.green()) < 48 &&
                   std::abs(shown.blue() - filmed.blue()) < 48,
               qPrintable(shown.name() + " " + filmed.name()));
    }
    QCOMPARE(first.pixelColor(first.width() - 2, first.height() - 2).value(), 0);
    QFile::remove(path);
    QFile::remove(folder_.filePath("first.png"));
  }

  // Cancel in the progress dialog, a few frames in: no film, no temporary beside it, and the
  // run as it was before.
  void aCancelledRecordingLeavesNoFileAndTheRunAsItWas() {
    Start(10, false);
    const QString path = folder_.filePath("cancelled.mp4");
    std::string before;
    int framesAtCancel = 0;
    TModalAnswers answers({{"VideoDialog",
                            [&](QWidget* dialog) {
                              before = SettledState();
                              Type(dialog, "File", path);
                              Type(dialog, "Span", "1 сут");  // 300 frames at 1920×1080
                              dialog->findChild<QComboBox*>("FrameSize")->setCurrentIndex(2);
                              QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
                              return true;
                            }},
                           {"VideoProgress", [&](QWidget* modal) {
                              auto* progress = static_cast<QProgressDialog*>(modal);
                              if (progress->value() < 3) return false;
                              framesAtCancel = progress->value();
                              QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                              return true;
                            }}});
    Open(false);
    QCOMPARE(answers.Seen.value("VideoProgress"), 1);
    QVERIFY(framesAtCancel >= 3 && framesAtCancel < 300);
    QVERIFY(!form_->Recording());
    QCOMPARE(StateOf(form_->Session()), before);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
  }

  // A folder that is not there, or a file where the folder would be: the box says why, wholly
  // in the interface's language, no file is left, and the run stands as it was.
  void aFilmThatCannotBeWrittenSaysWhy_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");  // %1: the folder that is not there
    for (const char* file : {"missing/clip.mp4", "plain/clip.gif"}) {
      QTest::addRow("%s, ru", file) << file << "ru" << QStringLiteral("Видео не записано: папки %1 нет.");
      QTest::addRow("%s, en", file) << file << "en"
                                    << "The video was not recorded: the folder %1 does not exist.";
    }
  }
  void aFilmThatCannotBeWrittenSaysWhy() {
    QFETCH(QString, file);
    QFETCH(QString, language);
    QFETCH(QString, message);
    QFile plain(folder_.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    auto& application = *dynamic_cast<TApplication*>(QCoreApplication::instance());
    application.SetLanguage(language);
    const auto russianAgain = qScopeGuard([&] { application.SetLanguage("ru"); });
    Start(10, false);
    const QString path = folder_.filePath(file);
    std::string before;
    QString shown;
    TModalAnswers answers({{"VideoDialog",
                            [&](QWidget* dialog) {
                              before = SettledState();
                              Type(dialog, "File", path);
                              Type(dialog, "Span", language == "en" ? "1 h" : "1 ч");
                              QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
                              return true;
                            }},
                           {"VideoFailed", [&](QWidget* box) {
                              shown = static_cast<QMessageBox*>(box)->text();
                              QTest::keyClick(box, Qt::Key_Return);
                              return true;
                            }}});
    Open(false);
    QCOMPARE(answers.Seen.value("VideoFailed"), 1);
    QCOMPARE(shown, message.arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"plain"});
    QCOMPARE(StateOf(form_->Session()), before);
    QFile::remove(folder_.filePath("plain"));
  }

  // A film goes over no file unasked. OK on the name of a file that is there asks; "Отмена"
  // leaves the file byte for byte and the dialog open as it was, "Заменить" writes the film.
  void aFilmAsksBeforeReplacingAFile_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("question");  // %1: the file
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("replaced");  // at the second asking
    QTest::newRow("ru: cancelled, then replaced")
        << "ru" << QStringLiteral("Файл «%1» уже существует. Заменить его новым видео?")
        << QStringList{QStringLiteral("Заменить"), QStringLiteral("Отмена")} << true;
    QTest::newRow("en: cancelled") << "en"
                                   << QStringLiteral("The file “%1” already exists. Replace it with the new video?")
                                   << QStringList{"Replace", "Cancel"} << false;
  }
  void aFilmAsksBeforeReplacingAFile() {
    QFETCH(QString, language);
    QFETCH(QString, question);
    QFETCH(QStringList, buttons);
    QFETCH(bool, replaced);
    auto& application = *dynamic_cast<TApplication*>(QCoreApplication::instance());
    application.SetLanguage(language);
    const auto russianAgain = qScopeGuard([&] { application.SetLanguage("ru"); });
    Start(10, false);
    const QString path = folder_.filePath("earlier.gif");
    const auto removed = qScopeGuard([&] { QFile::remove(path); });
    const QByteArray earlier("GIF89a: an earlier film, kept until the user says otherwise");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(earlier);
    }
    const auto bytes = [&] {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    int openings = 0;
    QStringList asked;
    QStringList shownButtons;
    QByteArray afterCancel;
    QString fieldAfterCancel;
    const auto pressOk = [](QWidget* dialog) {
      // From the window's loop, so that the question is answered from its own.
      QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); });
    };
    TModalAnswers answers({{"VideoDialog",
                            [&](QWidget* dialog) {
                              if (++openings == 1) {
                                Type(dialog, "File", path);
                                Type(dialog, "Span", language == "en" ? "1 h" : "1 ч");
                                Type(dialog, "FrameRate", "12");
                                Type(dialog, "PerSecond", language == "en" ? "1 h" : "1 ч");
                                pressOk(dialog);
                                return true;
                              }
                              // Back in the dialog after "Отмена".
                              afterCancel = bytes();
                              fieldAfterCancel = dialog->findChild<QLineEdit*>("File")->text();
                              if (replaced)
                                pressOk(dialog);
                              else
                                QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
                              return true;
                            }},
                           {"ReplaceFilm",
                            [&](QWidget* modal) {
                              auto* box = static_cast<QMessageBox*>(modal);
                              asked << box->text();
                              for (const char* name : {"Replace", "Cancel"})
                                shownButtons << box->findChild<QPushButton*>(name)->text();
                              QTest::mouseClick(box->findChild<QPushButton*>(asked.size() == 1 ? "Cancel" : "Replace"),
                                                Qt::LeftButton);
                              return true;
                            }},
                           {"VideoProgress", [](QWidget*) { return false; }}});
    Open(false);
    QTRY_VERIFY(!QApplication::activeModalWidget() && !form_->Recording() && openings == 2);
    QCOMPARE(asked.value(0), question.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(shownButtons.mid(0, 2), buttons);
    QCOMPARE(afterCancel, earlier);
    QCOMPARE(fieldAfterCancel, path);
    QCOMPARE(asked.size(), replaced ? 2 : 1);
    if (!replaced) {
      QCOMPARE(bytes(), earlier);
      QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.gif"});
      return;
    }
    const QMap<QString, QString> probed = Probed(path);
    QCOMPARE(probed.value("codec_name"), QStringLiteral("gif"));
    QCOMPARE(probed.value("nb_read_frames"), QString("12"));
  }

  // A film whose frames the memory cannot hold is refused in the dialog before it starts,
  // naming the frame's size and the memory it needs; OK then records nothing.
  void aFilmTooLargeForTheMemoryIsRefusedInTheDialog_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("memory");
    QTest::addRow("ru") << "ru" << QStringLiteral("Кадру 1920×1080 нужно около ")
                        << QStringLiteral(" ГБ памяти, а свободно 0<.>1 ГБ: выберите размер меньше.");
    QTest::addRow("en") << "en"
                        << "A 1920×1080 frame needs about "
                        << " GB of memory, and 0<.>1 GB is free: choose a smaller size.";
  }

  void aFilmTooLargeForTheMemoryIsRefusedInTheDialog() {
    QFETCH(QString, language);
    QFETCH(QString, start);
    QFETCH(QString, memory);
    auto& application = *dynamic_cast<TApplication*>(QCoreApplication::instance());
    application.SetLanguage(language);
    const auto russianAgain = qScopeGuard([&] { application.SetLanguage("ru"); });
    Start(10, false);
    const QString path = folder_.filePath("large.mp4");
    QString refused, report, planned;
    int reports = 0;
    bool typed = false;
    TModalAnswers answers({{"VideoDialog",
                            [&](QWidget* shown) {
                              auto* dialog = static_cast<TVideoDialog*>(shown);
                              if (!typed) {
                                typed = true;
                                Type(dialog, "File", path);
                                dialog->findChild<QComboBox*>("FrameSize")->setCurrentIndex(2);
                                dialog->SetMemoryRoom({std::uint64_t(100'000'000), std::nullopt});
                                refused = dialog->PlanText->text();
                                // OK from the dialog's own loop, whose error box is answered below.
                                QTimer::singleShot(
                                    0, dialog, [dialog] { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); });
                                return false;
                              }
                              if (reports == 0) return false;
                              // Refused, the dialog stays; with room enough it plans again.
                              dialog->SetMemoryRoom({std::uint64_t(100'000'000'000), std::nullopt});
                              planned = dialog->PlanText->text();
                              dialog->reject();
                              return true;
                            }},
                           {"ErrorReport", [&](QWidget* box) {
                              report = static_cast<QMessageBox*>(box)->text();
                              ++reports;
                              QTest::keyClick(box, Qt::Key_Return);
                              return true;
                            }}});
    Open(false);
    QTRY_COMPARE(answers.Seen.value("VideoDialog"), 1);
    QCOMPARE(answers.Seen.value("ErrorReport"), 1);
    const QString point = language == "en" ? "." : ",";
    QVERIFY2(refused.startsWith(start) && refused.endsWith(QString(memory).replace("<.>", point)), qPrintable(refused));
    QVERIFY2(report.contains(refused), qPrintable(report));
    QVERIFY2(planned.startsWith("MP4, 1920×1080"), qPrintable(planned));
    QVERIFY(!QFileInfo::exists(path));
  }

  // A file-size limit (ulimit -f 20) that the film outgrows fails the film, not the window:
  // its signal, which would end the program and its unsaved work, is ignored from the start
  // (as main() does here), the write past it fails, and the box says why.
  void aFileSizeLimitFailsTheFilmAndNotTheWindow() {
    RemoveTemporariesOnSignals();
    Start(10, false);
    const QString path = folder_.filePath("limit.gif");
    rlimit previous{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &previous) == 0);
    const auto unlimited = qScopeGuard([&] { ::setrlimit(RLIMIT_FSIZE, &previous); });
    std::string before;
    QString shown;
    TModalAnswers answers({{"VideoDialog",
                            [&](QWidget* dialog) {
                              before = SettledState();
                              Type(dialog, "File", path);
                              Type(dialog, "Span", QStringLiteral("1 ч"));
                              const rlimit limit{20 << 10, previous.rlim_max};
                              if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) qWarning() << "no file-size limit";
                              QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
                              return true;
                            }},
                           // Left to go on until the film fails.
                           {"VideoProgress", [](QWidget*) { return false; }},
                           {"VideoFailed", [&](QWidget* box) {
                              shown = static_cast<QMessageBox*>(box)->text();
                              QTest::keyClick(box, Qt::Key_Return);
                              return true;
                            }}});
    Open(false);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    QCOMPARE(answers.Seen.value("VideoFailed"), 1);
    QCOMPARE(shown, QStringLiteral("Видео не записано: файл слишком велик для диска."));
    QVERIFY(QDir(folder_.path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QCOMPARE(StateOf(form_->Session()), before);
  }

  // With the slider at zero there is no step to record by: the window says so, and no dialog.
  void withoutAStepTheWindowAsksForOne() {
    CommitBodies(*form_, SunAndPlanet());
    QString message;
    TModalAnswers answers({{"VideoNeedsStep",
                            [&](QWidget* box) {
                              message = static_cast<QMessageBox*>(box)->text();
                              QTest::keyClick(box, Qt::Key_Return);
                              return true;
                            }},
                           {"VideoDialog", [&](QWidget* dialog) {
                              static_cast<QDialog*>(dialog)->reject();
                              return true;
                            }}});
    PressAtView(Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(answers.Seen.value("VideoNeedsStep"), 1);
    QVERIFY2(message.contains(QStringLiteral("шаг ползунком")), qPrintable(message));
    QCOMPARE(answers.Seen.value("VideoDialog"), 0);
  }

  // The time per second of film follows the span until it is typed; the plan follows every
  // field; what was typed is there at the next opening, and in the next run.
  void theDialogPlansAsItIsTypedAndRemembers() {
    Start(10, false);
    const auto words = [] {
      TReadoutWords w;
      return w;
    }();
    QStringList seen;
    auto answers = std::make_unique<TModalAnswers>(
        QHash<QString, std::function<bool(QWidget*)>>{{"VideoDialog", [&](QWidget* dialog) {
                                                         auto* perSecond = dialog->findChild<QLineEdit*>("PerSecond");
                                                         auto* plan = dialog->findChild<QLabel*>("PlanText");
                                                         Type(dialog, "Span", "2 ч");
                                                         seen << perSecond->text() << plan->text();
                                                         Type(dialog, "FrameRate", "10");
                                                         seen << plan->text();
                                                         Type(dialog, "PerSecond", "0.5 ч");
                                                         Type(dialog, "Span", "3 ч");
                                                         seen << perSecond->text() << plan->text();
                                                         Type(dialog, "FrameRate", "0");
                                                         seen << plan->text();
                                                         Type(dialog, "FrameRate", "25");
                                                         Type(dialog, "File", folder_.filePath("kept.gif"));
                                                         dialog->findChild<QComboBox*>("FrameSize")->setCurrentIndex(1);
                                                         static_cast<QDialog*>(dialog)->reject();
                                                         return true;
                                                       }}});
    PressAtView(Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(answers->Seen.value("VideoDialog"), 1);
    answers.reset();
    QCOMPARE(seen.value(0),
             QString::fromStdString(FormatDuration(720, RussianNumbers, words)));  // a tenth of 2 h, "12,0 мин"
    QVERIFY2(seen.value(1).contains(QStringLiteral("кадров 300 (10 с фильма), между кадрами 1 шаг. по 60 с")),
             qPrintable(seen.value(1)));
    QVERIFY2(seen.value(2).contains(QStringLiteral("кадров 100 ")), qPrintable(seen.value(2)));
    QCOMPARE(seen.value(3), QStringLiteral("0.5 ч"));  // typed: the span no longer moves it
    QVERIFY2(seen.value(4).contains(QStringLiteral("кадров 60 (6 с фильма), между кадрами 3 шаг.")),
             qPrintable(seen.value(4)));
    QVERIFY2(seen.value(5).startsWith(QStringLiteral("Кадров в секунду: нужно целое число от 1 до 120")),
             qPrintable(seen.value(5)));

    // Cancelled, the dialog keeps what was typed for the next opening, and the settings
    // carry it to the next run.
    form_->SaveSettings();
    form_.reset();
    form_ = std::make_unique<TForm1>();
    form_->RestoreSettings();
    QVERIFY(ShowActive(*form_));
    Start(10, false);
    QStringList shown;
    TModalAnswers again({{"VideoDialog", [&](QWidget* dialog) {
                            for (const char* field : {"File", "Span", "FrameRate", "PerSecond"})
                              shown << dialog->findChild<QLineEdit*>(field)->text();
                            shown << dialog->findChild<QComboBox*>("FrameSize")->currentData().toString();
                            static_cast<QDialog*>(dialog)->reject();
                            return true;
                          }}});
    PressAtView(Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(again.Seen.value("VideoDialog"), 1);
    QCOMPARE(shown, (QStringList{folder_.filePath("kept.gif"), QStringLiteral("3 ч"), "25", QStringLiteral("0.5 ч"),
                                 "1280x720"}));
  }
};

SFERION_GUI_TEST_MAIN(VideoTest)
#include "video_test.moc"
