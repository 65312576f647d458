// Picking a body in the view with the mouse and following it: a click rings it and opens its
// details, Esc or a click on the sky lets it go, a drag still turns the scene, and a double
// click or F makes it the frame the view is drawn about, centred.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

#include "app/body_details_window.h"
#include "app/view_overlay.h"
#include "model/body_name.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/window_support.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

bool Reddish(const QColor& c) { return c.red() > 80 && c.green() < 40 && c.blue() < 40; }
bool Greenish(const QColor& c) { return c.green() > 80 && c.red() < 40 && c.blue() < 40; }

}  // namespace

class PickFollowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  TDrawingSurface* View() const { return Part<TDrawingSurface>(*form_, "Panel4"); }
  TBodyDetailsWindow* Details() const { return Part<TBodyDetailsWindow>(*form_, "BodyDetails"); }
  const std::optional<TViewOverlay::Ring>& Ring() const { return Part<TViewOverlay>(*form_, "Overlay")->RingShown(); }
  QPoint At(std::size_t body) const {
    const std::optional<QPointF> at = form_->BodyOnScreen(body);
    return at ? at->toPoint() : QPoint(-1, -1);
  }
  void Click(const QPoint& at) { QTest::mouseClick(View(), Qt::LeftButton, {}, at); }
  // The body picked in the session, the window showing it and the ring round it, all at once.
  bool Picked(std::size_t body, const QString& name) const {
    return form_->Session().Selected() == body && Details()->isVisible() && Details()->windowTitle().contains(name) &&
           Ring() && (Ring()->At - QPointF(At(body))).manhattanLength() < 2;
  }
  bool NothingPicked() const { return !form_->Session().Selected() && Details()->isHidden() && !Ring(); }
  // The checked choice of the frame menu, as the menu shows it when it opens.
  QString CheckedFrame() const {
    QMenu* menu = Part<QMenu>(*form_, "FrameMenu");
    emit menu->aboutToShow();
    QString checked;
    std::function<void(QMenu*)> walk = [&](QMenu* in) {
      for (QAction* action : in->actions()) {
        if (action->menu()) walk(action->menu());
        if (action->isChecked()) checked = action->text();
      }
    };
    walk(menu);
    return checked;
  }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
    CommitBodies(*form_, PlanetAndMoon(), TObserver{0, 0, 4e9f, 30, 0, 0});
    form_->FormResize();
    QVERIFY(At(0).x() > 0 && At(1).x() > At(0).x() + 100);
  }
  void cleanup() { form_.reset(); }

  void aClickOpensTheBodysDetails() {
    Click(At(1) + QPoint(2, -1));
    QVERIFY(Picked(1, QStringLiteral("Луна")));
    QCOMPARE(Details()->windowTitle(), QStringLiteral("Сведения о теле: Луна"));
    QCOMPARE(Details()->Value(QStringLiteral("Главное тело")).first, QStringLiteral("Планета"));
    QCOMPARE(Details()->Value(QStringLiteral("Ближайшее тело")).first, QStringLiteral("Планета, 800\u202F000 км"));
    // In Russian a decimal comma and spaced thousands, under the C locale the test runs in.
    QCOMPARE(Details()->Value(QStringLiteral("Радиус")),
             std::make_pair(QStringLiteral("40\u202F000 км"), QStringLiteral("40\u202F000\u202F000 м")));
    QCOMPARE(Details()->Value(QStringLiteral("Скорость")).first, QStringLiteral("300,0 м/с"));
    // The keys stay with the view.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(View()));

    // The ring shows round the body, in the window as drawn.
    QTRY_VERIFY(form_->grab().size().isValid());
    const QImage window = form_->grab().toImage();
    const QPoint ringEdge = View()->mapTo(form_.get(), (Ring()->At + QPointF(0, -Ring()->Radius)).toPoint());
    const QColor ring = window.pixelColor(ringEdge);
    QVERIFY2(ring.red() > 180 && ring.green() > 150 && ring.blue() < 140, qPrintable(ring.name()));

    // Another body: the window follows it.
    Click(At(0));
    QVERIFY(Picked(0, QStringLiteral("Планета")));
    QVERIFY(Details()->Value(QStringLiteral("Главное тело")).first.startsWith(QStringLiteral("Луна")));

    // The readout's clock keeps it up to date while the run goes.
    const QString before = Details()->Value(QStringLiteral("Положение x, y, z")).first;
    form_->Advance(6000, 100);
    QTRY_VERIFY(Details()->Value(QStringLiteral("Положение x, y, z")).first != before);
  }

  void escapeOrAClickOnTheSkyLetsItGo() {
    Click(At(1));
    QVERIFY(Picked(1, QStringLiteral("Луна")));
    QTest::keyClick(View(), Qt::Key_Escape);
    QVERIFY(NothingPicked());

    // Esc in the details window too.
    Click(At(0));
    QVERIFY(Picked(0, QStringLiteral("Планета")));
    Details()->activateWindow();
    QTest::keyClick(Details(), Qt::Key_Escape);
    QVERIFY(NothingPicked());

    // A click beside the body, past its disc and the few pixels, is on the sky.
    form_->activateWindow();
    Click(At(1));
    QVERIFY(Picked(1, QStringLiteral("Луна")));
    Click(At(1) + QPoint(0, 40));
    QVERIFY(NothingPicked());
  }

  void aDragTurnsTheSceneAndPicksNothing() {
    Click(At(0));
    QVERIFY(Picked(0, QStringLiteral("Планета")));
    const QPoint from = At(1);
    QTest::mousePress(View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(View(), from + QPoint(40, 20));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, from + QPoint(40, 20));
    QCOMPARE(form_->Observer().W, 20.0f);  // the whole drag, half a degree a pixel
    QCOMPARE(form_->Observer().V, 10.0f);
    QCOMPARE(form_->Session().Selected(), std::optional<std::size_t>(0));

    // A hand that shakes by a pixel or two still clicks, and turns nothing.
    const TObserver still = form_->Observer();
    const QPoint moon = At(1);
    QTest::mousePress(View(), Qt::LeftButton, {}, moon);
    QTest::mouseMove(View(), moon + QPoint(1, 1));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, moon + QPoint(1, 1));
    QCOMPARE(form_->Observer().W, still.W);
    QCOMPARE(form_->Observer().V, still.V);
    QVERIFY(Picked(1, QStringLiteral("Луна")));
  }

  void aDoubleClickFollowsTheBody() {
    QCOMPARE(CentrePixel(ViewPixels(*form_)).rgb() & 0xFFFFFF, 0u);  // the sky between the two
    QTest::mouseDClick(View(), Qt::LeftButton, {}, At(1));
    QCOMPARE(form_->Session().Frame(), (TFrame{TFrame::Body, 1}));
    QVERIFY(Picked(1, QStringLiteral("Луна")));  // still picked, though it moved to the centre
    QCOMPARE(CheckedFrame(), QStringLiteral("2. Луна"));
    QCOMPARE(form_->Observer().X, 0.0f);
    QCOMPARE(form_->Observer().Y, 0.0f);
    QCOMPARE(form_->Observer().Z, 4e9f);  // as far from it as the observer stood
    const QImage centred = ViewPixels(*form_);
    QVERIFY2(Greenish(CentrePixel(centred)), qPrintable(CentrePixel(centred).name()));
    const QPointF middle(View()->width() / 2.0, View()->height() / 2.0);
    QVERIFY((*form_->BodyOnScreen(1) - middle).manhattanLength() < 1);
  }

  void fFollowsThePickedBody() {
    QTest::keyClick(View(), Qt::Key_F);  // nothing picked: nothing to follow
    QCOMPARE(form_->Session().Frame(), TFrame{});
    Click(At(0));
    QTest::keyClick(View(), Qt::Key_F);
    QCOMPARE(form_->Session().Frame(), (TFrame{TFrame::Body, 0}));
    QCOMPARE(CheckedFrame(), QStringLiteral("1. Планета"));
    QVERIFY(Reddish(CentrePixel(ViewPixels(*form_))));
    QVERIFY(Picked(0, QStringLiteral("Планета")));
  }

  void theDetailsSpeakTheInterfacesLanguage() {
    auto choose = [this](const QString& language, const QString& bodies) {
      for (QAction* action : Part<QMenu>(*form_, "LanguageMenu")->actions())
        if (action->data().toString() == language) action->trigger();
      QTRY_COMPARE(Part<QPushButton>(*form_, "Button1")->text(), bodies);
    };
    Click(At(1));
    choose("en", QStringLiteral("Bodies"));
    QCOMPARE(Details()->windowTitle(), QStringLiteral("Body details: Луна"));  // the name is the body's own
    QCOMPARE(Details()->Value(QStringLiteral("Primary")).first, QStringLiteral("Планета"));
    QCOMPARE(Details()->Value(QStringLiteral("Radius")).first, QStringLiteral("40,000 km"));
    QCOMPARE(Details()->Value(QStringLiteral("Nearest body")).first, QStringLiteral("Планета, 800,000 km"));
    QCOMPARE(Details()->Value(QStringLiteral("Speed")).first, QStringLiteral("300.0 m/s"));
    for (const auto& [title, value] : Details()->Rows()) {
      const QString read = title + " " + QString(value).remove(QStringLiteral("Планета"));
      QVERIFY2(
          std::none_of(read.begin(), read.end(), [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; }),
          qPrintable(read));
    }
    choose("ru", QStringLiteral("Тела"));
    QCOMPARE(Details()->windowTitle(), QStringLiteral("Сведения о теле: Луна"));
  }

  // The window keeps its width while its values change: another body, the run going on.
  void theDetailsKeepTheirWidth() {
    TAstrels bodies = PlanetAndMoon();
    bodies[1].V.Y = 29780;  // a fast moon: its values widen as it goes
    CommitBodies(*form_, bodies, TObserver{0, 0, 4e9f, 30, 0, 0});
    form_->FormResize();
    Click(At(1));
    QVERIFY(Picked(1, QStringLiteral("Луна")));
    QVERIFY(QTest::qWaitForWindowExposed(Details()));
    QTest::qWait(50);
    const int width = Details()->width();
    QStringList seen;
    for (int k = 0; k < 6; ++k) {
      form_->Advance(600, 1 << k);
      QApplication::processEvents();
      seen << Details()->Value(QStringLiteral("Положение x, y, z")).first;
      QCOMPARE(Details()->width(), width);
    }
    Click(At(0));
    QVERIFY(Picked(0, QStringLiteral("Планета")));
    QApplication::processEvents();
    QCOMPARE(Details()->width(), width);
    QVERIFY2(seen.front().size() != seen.back().size(), qPrintable(seen.join(" | ")));
  }

  void aCommitWithoutTheBodyLetsItGo() {
    Click(At(1));
    QVERIFY(Picked(1, QStringLiteral("Луна")));
    form_->ReturnHome();
    QVERIFY(Picked(1, QStringLiteral("Луна")));
    CommitBodies(*form_, {PlanetAndMoon()[0]});
    QVERIFY(NothingPicked());
  }
};

SFERION_GUI_TEST_MAIN(PickFollowTest)
#include "pick_follow_test.moc"
