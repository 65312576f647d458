// Exploring a run in a real window: the mouse camera, pause and step, speed, Home, the
// readout when bodies meet, the frame a view is drawn about, and keys left to the edits.
#include <QAction>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>

#include "app/labeled_edit.h"
#include "app/view_overlay.h"
#include "model/advance_bodies.h"
#include "model/body_name.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/table_support.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

TAstrel Red(float m, T3DPoint p, T3DPoint v = {}, float r = 2e7f) {
  TAstrel body = MakeBody(m, p, v, r);
  body.Color = 0x0000FF;
  return body;
}

// The centre of the red pixels of a frame.
QPointF RedCentre(const QImage& image) {
  double x = 0, y = 0;
  int count = 0;
  for (int row = 0; row < image.height(); ++row)
    for (int column = 0; column < image.width(); ++column) {
      const QColor pixel = image.pixelColor(column, row);
      if (pixel.red() > 60 && pixel.green() < 40) {
        x += column;
        y += row;
        ++count;
      }
    }
  return count ? QPointF(x / count, y / count) : QPointF(-1, -1);
}

}  // namespace

class ExploreTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  // A committed set, as OK leaves it, seen from 4e9 m back.
  void Commit(const TAstrels& bodies) {
    CommitBodies(*form_, bodies, TObserver{0, 0, 4e9f, 30, 0, 0});
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->isEnabled(), bodies.size() > 1);  // as OK leaves it
  }
  void FocusView() {
    QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Part<TDrawingSurface>(*form_, "Panel4")));
  }
  void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  TAstrels Pair() const {
    return {Red(6e24f, {-4e8f, 0, 0}, {0, 300, 0}), MakeBody(6e26f, {4e8f, 0, 0}, {0, -3, 0}, 2e7f)};
  }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() { form_.reset(); }

  void aDragTurnsTheSceneAndTheWheelMovesTheObserver() {
    Commit(Pair());
    const QPoint from = Part<TDrawingSurface>(*form_, "Panel4")->rect().center();
    QTest::mousePress(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, from);
    QTest::mouseMove(Part<TDrawingSurface>(*form_, "Panel4"), from + QPoint(40, 20));
    QTest::mouseRelease(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, from + QPoint(40, 20));
    QCOMPARE(form_->Observer().W, 20.0f);  // half a degree a pixel
    QCOMPARE(form_->Observer().V, 10.0f);
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit5")->text(), QStringLiteral("20"));
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit4")->text(), QStringLiteral("10"));

    QWheelEvent wheel(QPointF(from), Part<TDrawingSurface>(*form_, "Panel4")->mapToGlobal(QPointF(from)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Part<TDrawingSurface>(*form_, "Panel4"), &wheel);
    QCOMPARE(form_->Observer().Z, 3.6e9f);
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit3")->text(), QStringLiteral("3.60E+009"));

    // Shift and a left drag move the observer across; the scene follows the pointer.
    QTest::mousePress(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, Qt::ShiftModifier, from);
    QTest::mouseMove(Part<TDrawingSurface>(*form_, "Panel4"), from + QPoint(30, 0));
    QTest::mouseRelease(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, Qt::ShiftModifier,
                        from + QPoint(30, 0));
    QVERIFY(form_->Observer().X < 0);
    QCOMPARE(form_->Observer().W, 20.0f);
  }

  void showAllBringsEveryBodyIntoView() {
    Commit(Pair());
    CommitBodies(*form_, Pair(), TObserver{0, 0, -1e12f, 30, 0, 0});  // looking away from every body
    form_->FormResize();
    QCOMPARE(NonBlackPixels(ViewPixels(*form_)), 0);
    Part<QAction>(*form_, "ShowAllAction")->trigger();
    QVERIFY(RedCentre(ViewPixels(*form_)).x() >= 0);
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit3")->text().toStdString(),
             FormatNumberText(form_->Observer().Z, "."));
  }

  // At the end of the single range Show all stands the observer as far back as its fields
  // hold, not at an infinity they would show as INF, and the arrows' line tells of the body
  // moving at 3e38 m/s, however far it is.
  void showAllAtTheEndOfTheRangeKeepsToWhatTheFieldsHold() {
    Commit({Red(2e30f, {3.4e38f, 0, 0}, {}, 7e8f), MakeBody(6e24f, {-3.4e38f, 1.5e11f, 0}, {3e38f, 0, 0}, 6e6f)});
    Part<QAction>(*form_, "ArrowsAction")->setChecked(true);
    Part<QAction>(*form_, "ShowAllAction")->trigger();
    for (const char* field : {"LabeledEdit1", "LabeledEdit2", "LabeledEdit3"}) {
      const QString text = Part<TLabeledEdit>(*form_, field)->text();
      QVERIFY2(!text.contains("INF") && !text.contains("NAN"), qPrintable(text));
    }
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit3")->text(), QStringLiteral("3.40E+038"));
    QCOMPARE(form_->Observer().Z, std::numeric_limits<float>::max());
    form_->RefreshReadout();
    const QStringList lines = Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines();
    QVERIFY2(lines.contains(QStringLiteral("Стрелки: самая длинная — %1 км/с").arg("3,000e+35")),
             qPrintable(lines.join('|')));
    // Turned away from both, no arrow is in sight, yet the bodies do not stand still.
    CommitBodies(*form_, form_->Astrels(), TObserver{0, 0, -1e12f, 30, 0, 0});
    form_->RefreshReadout();
    QVERIFY2(
        Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().contains(QStringLiteral("Стрелки: ни одной не видно")),
        qPrintable(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().join('|')));
  }

  void spacePausesAndTheArrowStepsOnce() {
    Commit(Pair());
    Part<QSlider>(*form_, "TrackBar1")->setValue(5);
    QTRY_VERIFY(form_->Session().StepsTaken() > 2);
    FocusView();
    Press(Qt::Key_Space);
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->value(), 5);  // the slider stays
    const unsigned long long paused = form_->Session().StepsTaken();
    const QImage frozen = ViewPixels(*form_);
    Wait(200);
    QCOMPARE(form_->Session().StepsTaken(), paused);
    QCOMPARE(ViewPixels(*form_), frozen);
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().join(" ").contains(QStringLiteral("пауза")));

    TAstrels expected = form_->Astrels();
    AdvanceBodies(expected, 30);
    Press(Qt::Key_Right);
    QCOMPARE(form_->Session().StepsTaken(), paused + 1);
    QVERIFY(SameBits(expected, form_->Astrels()));
    QVERIFY(ViewPixels(*form_) != frozen);

    Press(Qt::Key_Space);  // and on again
    QTRY_VERIFY(form_->Session().StepsTaken() > paused + 3);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }

  // A commit leaves a running run paused with the slider where it was: the pause says that
  // Space goes on, and does so; with the slider at zero it is a plain pause.
  void aCommitsPauseSaysHowToGoOn() {
    Commit(Pair());
    Part<QSlider>(*form_, "TrackBar1")->setValue(5);
    QTRY_VERIFY(form_->Session().StepsTaken() > 2);
    QTest::mouseClick(Part<QPushButton>(*form_, "Button1"), Qt::LeftButton);
    QTest::mouseClick(Part<QPushButton>(*form_, "BitBtn5"), Qt::LeftButton);
    const auto stepsLine = [&] { return Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().value(1); };
    QVERIFY2(stepsLine().endsWith(QStringLiteral(", пауза — Пробел продолжит")), qPrintable(stepsLine()));
    const unsigned long long paused = form_->Session().StepsTaken();
    FocusView();
    Press(Qt::Key_Space);
    QTRY_VERIFY(form_->Session().StepsTaken() > paused + 2);
    QTRY_VERIFY2(stepsLine().endsWith(QStringLiteral(" шаг/с")), qPrintable(stepsLine()));
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    QTRY_VERIFY2(stepsLine().endsWith(QStringLiteral(", пауза")), qPrintable(stepsLine()));
  }

  // Faster only groups the steps: N steps at ×10 are N plain steps, and Home gives back the
  // committed set exactly.
  void aFasterRunTakesTheSameStepsAndHomeGoesBack() {
    const TAstrels start = RandomCluster(20, 11);
    Commit(start);
    FocusView();
    for (int k = 0; k < 3; ++k) Press(Qt::Key_Plus);
    QCOMPARE(form_->Session().StepsPerRepaint(), 10);
    QVERIFY(Part<QSlider>(*form_, "TrackBar1")->isEnabled());
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY(form_->Session().Run().Steps() >= 50);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    QCOMPARE(form_->Session().Run().Steps() % 10, 0ull);
    TAstrels plain = start;
    for (unsigned long long k = 0; k < form_->Session().Run().Steps(); ++k) AdvanceBodies(plain, 600);
    QVERIFY(SameBits(plain, form_->Astrels()));

    Press(Qt::Key_Home);
    QVERIFY(SameBits(start, form_->Astrels()));
    QCOMPARE(form_->Session().Run().Steps(), 0ull);
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().join(" ").contains(QStringLiteral("Шагов: 0 ")));
  }

  void bodiesThatMeetStopTheRunWithAWarningAndNoBox() {
    TAstrels bodies{Red(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
    bodies[1].Name = EncodeName("Альфа");
    bodies[2].Name = EncodeName("Бета");
    Commit(bodies);
    const QStringList boxes = ErrorBoxesOf([&] {
      Part<QSlider>(*form_, "TrackBar1")->setValue(1);
      QTRY_VERIFY(form_->Session().Run().Meeting().has_value());
    });
    QVERIFY(boxes.isEmpty());
    QCOMPARE(form_->Session().StepsTaken(), 1ull);
    Wait(150);
    QCOMPARE(form_->Session().StepsTaken(), 1ull);  // stopped, although the slider stands at 1
    QCOMPARE(Part<TViewOverlay>(*form_, "Overlay")->Warning(),
             QStringLiteral("Тела «Альфа» и «Бета» встретились на шаге 1: движение остановлено (Home — к началу)"));
    FocusView();
    Press(Qt::Key_Home);
    QVERIFY(SameBits(bodies, form_->Astrels()));
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->Warning().isEmpty());
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }

  // After a meeting the view still shows the bodies as they last were, the uninvolved ones
  // included, and Home works at once although the slider the user moved has the focus.
  void afterAMeetingTheViewStandsAndHomeWorksFromTheSlider() {
    const TAstrels bodies{Red(1e10f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
    Commit(bodies);
    QTest::mouseClick(Part<QSlider>(*form_, "TrackBar1"), Qt::LeftButton, {},
                      QPoint(Part<QSlider>(*form_, "TrackBar1")->width() - 3, 5));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Part<QSlider>(*form_, "TrackBar1")));
    const int slider = Part<QSlider>(*form_, "TrackBar1")->value();
    QVERIFY(slider > 0);
    QTRY_VERIFY(form_->Session().Run().Meeting().has_value());
    QVERIFY(SameBits(bodies, form_->Astrels()));  // the state before the step that met
    QCOMPARE(form_->Session().Run().Steps(), 0ull);
    QVERIFY(RedCentre(ViewPixels(*form_)).x() >= 0);
    Press(Qt::Key_Home);
    QVERIFY(!form_->Session().Run().Meeting().has_value());
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->value(), slider);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }

  void aFollowedBodyStaysAtItsPixel() {
    Commit({Red(0, {0, 0, 0}, {1e6f, 0, 0}), MakeBody(0, {-1e12f, 0, 0})});
    form_->SetFrame(TFrame{TFrame::Body, 0});
    const QPointF before = RedCentre(ViewPixels(*form_));
    QVERIFY(before.x() >= 0);
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY(form_->Session().StepsTaken() >= 5);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    QVERIFY(form_->Astrels()[0].P.X >= 3e9f);  // it has moved by most of the view's width
    QCOMPARE(RedCentre(ViewPixels(*form_)), before);
    form_->SetFrame(TFrame{});
    QVERIFY(RedCentre(ViewPixels(*form_)).x() != before.x());
  }

  // The keys of the view are the edits' own while an edit has the focus.
  void keysTypedIntoAnEditStayThere_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("space") << int(Qt::Key_Space) << "1 ";
    QTest::newRow("minus") << int(Qt::Key_Minus) << "1-";
    QTest::newRow("home") << int(Qt::Key_Home) << "1";
  }
  void keysTypedIntoAnEditStayThere() {
    QFETCH(int, key);
    QFETCH(QString, text);
    Commit(Pair());
    Part<QSlider>(*form_, "TrackBar1")->setValue(5);
    QTRY_VERIFY(form_->Session().StepsTaken() > 0);
    Part<TLabeledEdit>(*form_, "LabeledEdit1")->setFocus();
    Part<TLabeledEdit>(*form_, "LabeledEdit1")->setText("1");
    QTest::keyClick(Part<TLabeledEdit>(*form_, "LabeledEdit1"), Qt::Key(key), Qt::NoModifier);
    QCOMPARE(Part<TLabeledEdit>(*form_, "LabeledEdit1")->text(), text);
    QVERIFY(form_->Session().Running());
    QCOMPARE(form_->Session().StepsPerRepaint(), 1);
    QVERIFY(form_->Session().Run().Steps() > 0);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }

  void anEmptyViewShowsNoReadout() {
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().isEmpty());
    Commit(Pair());
    QCOMPARE(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().size(), 3);
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines()[1].contains(QStringLiteral("по 0 с")));
    Part<QSlider>(*form_, "TrackBar1")->setValue(7);
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->toolTip(), QStringLiteral("Δt = 42 с"));
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }
};

SFERION_GUI_TEST_MAIN(ExploreTest)
#include "explore_test.moc"
