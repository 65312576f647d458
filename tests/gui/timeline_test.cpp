// The run's history in a real window: Ctrl+G's dialog and the timeline (J) go back to a step,
// which Ctrl+S saves with the bits the headless runner writes for a run of that many steps;
// the run goes on from there as it went; the slider and the buttons go through the run.
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "app/plot_window.h"
#include "app/timeline_window.h"
#include "app/view_overlay.h"
#include "model/advance_bodies.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/table_support.h"
#include "tests/gui/window_support.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

const QString SolarSystem = QStringLiteral(SFERION_EXAMPLES "/solar-system.nb");

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TimelineTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::optional<TemporaryFolder> folder_;

  TDrawingSurface* View() const { return Part<TDrawingSurface>(*form_, "Panel4"); }
  void PressInView(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(View(), key, modifiers);
  }
  QString Path(const char* name) const { return QString::fromStdString(*folder_ / name); }

  // Ctrl+G in the view, and `answer` inside the dialog once it is up; the dialog must have
  // opened with its field focused, and be closed after.
  void WithGoToDialog(const std::function<void(QDialog&, QLineEdit&)>& answer) {
    bool opened = false;
    QPointer<QTimer> watch = WhenModalOpens([&](QWidget* modal) {
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (!dialog || dialog->objectName() != "GoToStepDialog") return;
      opened = true;
      auto* field = dialog->findChild<QLineEdit*>("Target");
      QVERIFY(QTest::qWaitForWindowActive(dialog));
      QCOMPARE(dialog->focusWidget(), field);
      answer(*dialog, *field);
      if (dialog->isVisible()) dialog->reject();
    });
    PressInView(Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(opened);
    delete watch.data();
    QVERIFY(!QApplication::activeModalWidget());
    // The main window has the keys again once the dialog is gone: on a display without a
    // window manager, and a machine busy with other tests, that can take some seconds.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()), 20000);
  }
  // Key presses that type `text` in place of what the field holds, Cyrillic too.
  static void Type(QLineEdit& field, const QString& text) {
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
      if (c.unicode() < 128)
        QTest::keyClick(&field, c.toLatin1());
      else
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  // Types `text` into the dialog's field, and Enter.
  void GoToByDialog(const QString& text) {
    WithGoToDialog([&](QDialog&, QLineEdit& field) {
      Type(field, text);
      QCOMPARE(field.text(), text);
      QTest::keyClick(&field, Qt::Key_Return);
    });
  }
  // What Ctrl+S writes now.
  QByteArray SavedNow(const char* name) {
    const QString path = Path(name);
    form_->SetSaveDialog([path](const QString&) { return std::optional<QString>(path); });
    PressInView(Qt::Key_S, Qt::ControlModifier);
    return Contents(path);
  }
  // What the headless runner writes for a run of `steps` at the slider's 100 from the file.
  QByteArray Runner(unsigned long long steps, const QString& precision) {
    const QString out = Path("runner.nb");
    QFile::remove(out);
    QProcess runner;
    runner.start(SFERION_RUN, {"--slider", "100", "--steps", QString::number(steps), "--precision", precision, "--out",
                               out, SolarSystem});
    if (!runner.waitForFinished(60000) || runner.exitCode() != 0) return {};
    return Contents(out);
  }

 private slots:
  void init() {
    folder_.emplace("timeline");
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() {
    form_.reset();
    folder_.reset();
  }

  void goingBackGivesTheRunnersBits_data() {
    QTest::addColumn<QString>("precision");
    QTest::newRow("single") << QStringLiteral("single");
    QTest::newRow("extended") << QStringLiteral("extended");
  }

  // The solar system run past step 2000 at the slider's 100 and paused; Ctrl+G goes to step
  // 1000 and Ctrl+S saves what `sferion-run --steps 1000` writes; a time typed goes to step
  // 2000, and the run going on from step 1000 comes to the same bits.
  void goingBackGivesTheRunnersBits() {
    QFETCH(QString, precision);
    form_->OpenFromCommandLine(SolarSystem);
    QCOMPARE(form_->Session().Bodies().size(), std::size_t(10));
    if (precision == "extended") PressInView(Qt::Key_E);
    QCOMPARE(form_->Session().Precision() == TPrecision::Extended, precision == "extended");
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QVERIFY(form_->Session().Running());
    PressInView(Qt::Key_Space);
    QVERIFY(!form_->Session().Running());
    // The rest of the way in the window's advances of a few hundred steps.
    while (form_->Session().Run().Steps() < 2300) form_->Advance(StepLength(100), 250);
    const unsigned long long end = form_->Session().Run().Steps();

    GoToByDialog(QStringLiteral("1000"));
    QCOMPARE(form_->Session().Run().Steps(), 1000ull);
    QVERIFY(form_->Session().Browsing());
    QCOMPARE(form_->Session().History().End(), end);
    QVERIFY(form_->Session().Series().Samples().back().Step <= 1000);
    const QByteArray at1000 = Runner(1000, precision);
    QVERIFY(!at1000.isEmpty());
    QVERIFY(SavedNow("at-1000.nb") == at1000);

    // 2000 steps of ten minutes: 20 000 minutes.
    GoToByDialog(QStringLiteral("20000 мин"));
    QCOMPARE(form_->Session().Run().Steps(), 2000ull);
    const QByteArray at2000 = Runner(2000, precision);
    QVERIFY(!at2000.isEmpty());
    QVERIFY(SavedNow("at-2000.nb") == at2000);

    // Back to 1000, and on from there with the keys: the same run, recorded anew.
    GoToByDialog(QStringLiteral("1000"));
    PressInView(Qt::Key_Right);
    QCOMPARE(form_->Session().Run().Steps(), 1001ull);
    QCOMPARE(form_->Session().History().End(), 1001ull);
    form_->Advance(StepLength(100), 999);
    QCOMPARE(form_->Session().Run().Steps(), 2000ull);
    QVERIFY(SavedNow("on-to-2000.nb") == at2000);
  }

  // A text that is neither a step nor a time, or names none recorded, is told in a box, and
  // the dialog stays open with it; a comma or a point both read.
  void theDialogTellsWhatItCannotTake() {
    CommitBodies(*form_, RandomCluster(4, 7));
    Part<QSlider>(*form_, "TrackBar1")->setValue(50);
    PressInView(Qt::Key_Space);
    form_->Advance(StepLength(50), int(500 - form_->Session().Run().Steps()));
    const struct {
      const char* text;
      const char* message;
    } refused[] = {
        {"сорок", "Нужен номер шага или время с единицей"},
        {"5 км", "Нужен номер шага или время с единицей"},
        {"501", "Шага 501 нет в записи: записаны шаги с 0 по 500."},
        {"1 год", "нет в записи: записано время с 0"},
    };
    for (const auto& c : refused) {
      QString message;
      WithGoToDialog([&](QDialog& dialog, QLineEdit& field) {
        Type(field, QString::fromUtf8(c.text));
        message = BoxOf([&] { QTest::keyClick(&field, Qt::Key_Return); });
        QVERIFY(!message.isEmpty());
        QVERIFY(dialog.isVisible());
        QCOMPARE(field.text(), QString::fromUtf8(c.text));
      });
      QVERIFY2(message.contains(QString::fromUtf8(c.message)), qPrintable(message));
      QCOMPARE(form_->Session().Run().Steps(), 500ull);
    }
    // Steps of five minutes: a day is 288 of them, whichever the separator.
    for (const char* day : {"1,5 сут", "1.5 сут"}) {
      GoToByDialog(QString::fromUtf8(day));
      QCOMPARE(form_->Session().Run().Steps(), 432ull);
    }
    // Escape closes the dialog and goes nowhere.
    WithGoToDialog([](QDialog&, QLineEdit& field) {
      QTest::keyClicks(&field, QStringLiteral("7"));
      QTest::keyClick(&field, Qt::Key_Escape);
    });
    QCOMPARE(form_->Session().Run().Steps(), 432ull);
  }

  // J opens the timeline: its slider over the steps recorded, the step and the time as the
  // readout words it, buttons to the start, the checkpoints and the end. Moving the slider
  // pauses the run and shows it at that step, with the plots up to it.
  void theTimelineGoesThroughTheRun() {
    const TAstrels start = RandomCluster(5, 2);
    CommitBodies(*form_, start);
    PressInView(Qt::Key_T);
    PressInView(Qt::Key_G);
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    PressInView(Qt::Key_Space);
    for (int k = 0; k < 60; ++k) form_->Advance(StepLength(100), 5);
    const unsigned long long end = form_->Session().Run().Steps();
    const TAstrels atEnd = form_->Astrels();
    auto* plots = Part<TPlotWindow>(*form_, "Plots");
    const qsizetype pointsAtEnd = plots->EnergyLine->count();
    PressInView(Qt::Key_J);
    auto* timeline = Part<TTimelineWindow>(*form_, "Timeline");
    QVERIFY(QTest::qWaitForWindowExposed(timeline));
    QVERIFY(Part<QAction>(*form_, "TimelineAction")->isChecked());
    auto* slider = Part<QSlider>(*form_, "TimelineSlider");
    QCOMPARE(slider->maximum(), int(end));
    QCOMPARE(slider->value(), int(end));
    QCOMPARE(Part<QLabel>(*form_, "TimelineStep")->text(), QStringLiteral("Шаг %1 из %1").arg(end));
    // The time in the readout's words.
    QCOMPARE(Part<QLabel>(*form_, "TimelineTime")->text(),
             Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().value(0));

    QTest::mouseClick(Part<QPushButton>(*form_, "TimelineStart"), Qt::LeftButton);
    QCOMPARE(form_->Session().Run().Steps(), 0ull);
    QVERIFY(SameBits(start, form_->Astrels()));
    QCOMPARE(slider->value(), 0);
    QVERIFY(!Part<QPushButton>(*form_, "TimelineBack")->isEnabled());
    const std::vector<unsigned long long> checkpoints = form_->Session().History().CheckpointSteps();
    QVERIFY(checkpoints.size() > 2);
    QTest::mouseClick(Part<QPushButton>(*form_, "TimelineForward"), Qt::LeftButton);
    QCOMPARE(form_->Session().Run().Steps(), checkpoints[1]);
    QTest::mouseClick(Part<QPushButton>(*form_, "TimelineForward"), Qt::LeftButton);
    QCOMPARE(form_->Session().Run().Steps(), checkpoints[2]);
    QTest::mouseClick(Part<QPushButton>(*form_, "TimelineBack"), Qt::LeftButton);
    QCOMPARE(form_->Session().Run().Steps(), checkpoints[1]);
    QTest::mouseClick(Part<QPushButton>(*form_, "TimelineEnd"), Qt::LeftButton);
    QCOMPARE(form_->Session().Run().Steps(), end);
    QVERIFY(SameBits(atEnd, form_->Astrels()));
    QVERIFY(!form_->Session().Browsing());

    // Set going, then the slider taken back with its keys in the timeline: the run pauses there.
    PressInView(Qt::Key_Space);
    QVERIFY(form_->Session().Running());
    QTRY_VERIFY(form_->Session().Run().Steps() > end);
    timeline->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(timeline));
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Home);
    QVERIFY(!form_->Session().Running());
    QCOMPARE(form_->Session().Run().Steps(), 0ull);
    const unsigned long long recorded = form_->Session().History().End();
    QTest::keyClick(slider, Qt::Key_PageUp);
    const auto shown = static_cast<unsigned long long>(slider->value());
    QVERIFY(shown > 0 && shown < recorded);
    QCOMPARE(form_->Session().Run().Steps(), shown);
    QCOMPARE(Part<QLabel>(*form_, "TimelineStep")->text(), QStringLiteral("Шаг %1 из %2").arg(shown).arg(recorded));
    // The bodies as a straight run has them there.
    TAstrels straight = start;
    for (unsigned long long k = 0; k < shown; ++k) AdvanceBodies(straight, StepLength(100));
    QVERIFY(SameBits(straight, form_->Astrels()));
    // The plots end at the step shown; the trails are drawn up to it.
    const TSeries& series = form_->Session().Series();
    QVERIFY(!series.Samples().empty() && series.Samples().back().Step <= shown);
    QVERIFY(plots->EnergyLine->count() > 0 && plots->EnergyLine->count() < pointsAtEnd);
    QVERIFY(plots->EnergyLine->count() <= qsizetype(series.Samples().size()));
    QVERIFY(form_->Session().Trails().Bodies() == start.size());

    // Back in the main window, J closes it; Home still goes back to the committed set, and the history starts there.
    form_->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()));
    PressInView(Qt::Key_J);
    QVERIFY(!timeline->isVisible());
    PressInView(Qt::Key_Home);
    QCOMPARE(form_->Session().History().End(), 0ull);
    QVERIFY(SameBits(start, form_->Astrels()));
  }

  // "Записать видео…" beside the timeline's buttons is Ctrl+R's: clicked at a step gone to, it
  // opens the film's dialog there, and Escape leaves the run standing at that step.
  void theTimelineRecordsAFilmFromTheStepShown() {
    CommitBodies(*form_, RandomCluster(4, 3));
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    PressInView(Qt::Key_Space);
    for (int k = 0; k < 10; ++k) form_->Advance(StepLength(100), 5);
    PressInView(Qt::Key_J);
    auto* timeline = Part<TTimelineWindow>(*form_, "Timeline");
    QVERIFY(QTest::qWaitForWindowExposed(timeline));
    QTest::mouseClick(Part<QPushButton>(*form_, "TimelineBack"), Qt::LeftButton);
    const unsigned long long shown = form_->Session().Run().Steps();
    QVERIFY(shown < form_->Session().History().End());
    const TAstrels there = form_->Astrels();

    auto* record = Part<QPushButton>(*form_, "TimelineVideo");
    QCOMPARE(record->text(), QStringLiteral("Записать видео…"));
    QCOMPARE(record->window(), static_cast<QWidget*>(timeline));
    QVERIFY(record->isVisible() && record->isEnabled());
    // In the row of the timeline's buttons, after "Перейти к шагу…".
    auto* goTo = Part<QPushButton>(*form_, "TimelineGoTo");
    QCOMPARE(record->geometry().center().y(), goTo->geometry().center().y());
    QVERIFY(record->geometry().left() > goTo->geometry().right());

    bool opened = false;
    QPointer<QTimer> watch = WhenModalOpens([&](QWidget* modal) {
      auto* dialog = qobject_cast<QDialog*>(modal);
      if (!dialog || dialog->objectName() != "VideoDialog") return;
      opened = true;
      (void)QTest::qWaitForWindowActive(dialog);
      QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
      if (dialog->isVisible()) dialog->reject();
    });
    QTest::mouseClick(record, Qt::LeftButton);
    QTRY_VERIFY(opened);
    delete watch.data();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!form_->Recording());
    QCOMPARE(form_->Session().Run().Steps(), shown);
    QVERIFY(SameBits(there, form_->Astrels()));
  }
};

SFERION_GUI_TEST_MAIN(TimelineTest)
#include "timeline_test.moc"
