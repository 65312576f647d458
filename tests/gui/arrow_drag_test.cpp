// The head of the picked body's velocity arrow dragged with the mouse while the run stands
// sets the body's velocity: committed as a Ctrl+drag is, as a save shows, and taken back
// with Ctrl+Z in the view. A press anywhere else, or while the run goes, turns the scene.
#include <QAction>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "app/view_overlay.h"
#include "data/initial_data_file.h"
#include "data/readable_number.h"
#include "model/angles.h"
#include "tests/gui/edit_plane_support.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/window_support.h"
#include "tests/test_bodies.h"
#include "view/arrow_dragging.h"
#include "view/reference_frame.h"

using namespace sferion;

namespace {

constexpr float Up = 4e9f;  // the observer, up the z axis looking down it
const TObserver Above{0, 0, Up, 30, 0, 0};

// The solar system of the examples without the Moon, which stands a pixel from the Earth,
// seen about the Sun from 5 au, tilted by α = 50°; the Earth is body 3.
constexpr std::size_t Earth = 3;
const TObserver Tilted{0, 0, 5 * 1.496e11f, 30, 50, 0};
TAstrels SolarSystemWithoutMoon() {
  TAstrels bodies = ReadInitialData(SFERION_EXAMPLES "/solar-system.nb").Bodies;
  if (!bodies.empty()) bodies.pop_back();
  return bodies;
}

// The inclination in degrees of body `k`'s orbit about the Sun to the plane z = 0.
double InclinationAboutSun(const TAstrels& bodies, std::size_t k) {
  const double r[3] = {double(bodies[k].P.X) - bodies[0].P.X, double(bodies[k].P.Y) - bodies[0].P.Y,
                       double(bodies[k].P.Z) - bodies[0].P.Z};
  const double v[3] = {double(bodies[k].V.X) - bodies[0].V.X, double(bodies[k].V.Y) - bodies[0].V.Y,
                       double(bodies[k].V.Z) - bodies[0].V.Z};
  const double h[3] = {r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
  return std::atan2(std::hypot(h[0], h[1]), h[2]) * 180 / 3.14159265358979323846;
}

}  // namespace

class ArrowDragTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  QTemporaryDir folder_;
  int saves_ = 0;

  TDrawingSurface* View() const { return Part<TDrawingSurface>(*form_, "Panel4"); }
  TViewOverlay* Overlay() const { return Part<TViewOverlay>(*form_, "Overlay"); }
  QPoint At(std::size_t body) const {
    const std::optional<QPointF> at = form_->BodyOnScreen(body);
    return at ? at->toPoint() : QPoint(-1, -1);
  }
  // How the view's frame moves among `bodies`.
  TVector3 InFrame(const TAstrels& bodies) const { return FrameMotion(bodies, form_->Session().Frame()).Velocity; }
  // The arrows as the view draws them now.
  TArrows Arrows() const {
    return VelocityArrows(form_->Session().Shown(), InFrame(form_->Session().Bodies()), form_->Observer(),
                          form_->LastFit());
  }
  QPointF TipOf(std::size_t body) const {
    const std::optional<TArrow> arrow = ArrowOf(Arrows(), body);
    if (!arrow) return {-100, -100};
    const auto tip = PointOnScreen(arrow->Tip, form_->Observer(), form_->LastFit());
    return tip ? QPointF((*tip)[0], (*tip)[1]) : QPointF(-100, -100);
  }
  // What a metre spans on the screen at the depth of the plane z = 0.
  double MetresPerPixel() const { return 2 * Up * std::tan(Radians(15.0)) / View()->height(); }
  // The committed set as Ctrl+S writes it.
  TAstrels Saved() {
    const QString path = folder_.filePath(QStringLiteral("saved%1.nb").arg(++saves_));
    form_->SetSaveDialog([path](const QString&) { return std::optional<QString>(path); });
    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
    if (!QFile::exists(path)) return {};
    return ReadInitialData(path.toStdString()).Bodies;
  }
  void Drag(const QPoint& from, const QPoint& to) {
    QTest::mousePress(View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(View(), (from + to) / 2);
    QTest::mouseMove(View(), to);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, to);
  }
  void SetArrows(bool on) {
    if (Part<QAction>(*form_, "ArrowsAction")->isChecked() != on) QTest::keyClick(View(), Qt::Key_V);
  }

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
    CommitBodies(*form_, PlanetAndMoon(), Above);
    form_->FormResize();
    QVERIFY(At(0).x() > 0 && At(1).x() > At(0).x() + 100);
  }
  void cleanup() { form_.reset(); }

  void draggingTheHeadSetsTheVelocityAndCtrlZTakesItBack() {
    const TAstrels before = Saved();
    QVERIFY(SameBits(before, PlanetAndMoon()));
    QTest::mouseClick(View(), Qt::LeftButton, {}, At(1));
    QCOMPARE(form_->Session().Selected(), std::optional<std::size_t>(1));
    SetArrows(true);
    // The moon is the fastest: its arrow points up the screen by a fifth of the view.
    const QPointF tip = TipOf(1);
    QVERIFY2((tip - (QPointF(At(1)) - QPointF(0, ArrowShareOfHeight * View()->height()))).manhattanLength() < 2,
             qPrintable(QStringLiteral("%1 %2").arg(tip.x()).arg(tip.y())));
    const double scale = Arrows().Scale;
    QVERIFY(scale > 0);

    // Taken a pixel or two off the tip, and dragged 60 pixels right.
    const QPoint from = tip.toPoint() + QPoint(2, 1), to = from + QPoint(60, 0);
    QTest::mousePress(View(), Qt::LeftButton, {}, from);
    QTest::mouseMove(View(), from + QPoint(30, 0));
    QTest::mouseMove(View(), to);
    QTRY_VERIFY(Overlay()->ArrowDragShown().has_value());
    const TViewOverlay::ArrowDrag shown = *Overlay()->ArrowDragShown();
    QVERIFY((shown.From - QPointF(At(1))).manhattanLength() < 2);
    QVERIFY((shown.To - (tip + QPointF(to - from))).manhattanLength() < 0.01);
    Wait(100);
    const QImage window = form_->grab().toImage();
    window.save(QStringLiteral("/tmp/arrow_drag.png"));
    // The dragged arrow's shaft, halfway along, in the window as drawn.
    const QColor shaft = window.pixelColor(View()->mapTo(form_.get(), ((shown.From + shown.To) / 2).toPoint()));
    QVERIFY2(shaft.red() > 180 && shaft.green() > 150 && shaft.blue() < 140, qPrintable(shaft.name()));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, to);
    QVERIFY(!Overlay()->ArrowDragShown());
    QCOMPARE(form_->Observer().W, 0.0f);  // the drag turned nothing

    const TAstrels changed = Saved();
    QCOMPARE(changed.size(), 2u);
    QVERIFY(SameBits({changed[0]}, {before[0]}));
    QVERIFY(SameBits({changed[1]}, {[&] {
                       TAstrel same = before[1];
                       same.V = changed[1].V;
                       return same;
                     }()}));
    // 60 pixels to the right at the moon's depth, over the arrows' scale: that much along x.
    const double expected = 60 * MetresPerPixel() / scale;
    QVERIFY2(std::fabs(changed[1].V.X - expected) < 1e-3 * expected,
             qPrintable(QStringLiteral("%1 %2").arg(changed[1].V.X).arg(expected)));
    QVERIFY(std::fabs(changed[1].V.Y - 300) < 1e-3 * 300);
    QCOMPARE(changed[1].V.Z, 0.0f);
    // The speed written beside the head while dragging is the new one.
    const double speed = std::hypot(double(changed[1].V.X), double(changed[1].V.Y));
    QCOMPARE(shown.Speed,
             QString::fromStdString(ReadableNumber(speed / 1000, 'f', 2, RussianNumbers)) + QStringLiteral(" км/с"));
    QVERIFY(SameBits(form_->Session().Committed(), changed));
    QCOMPARE(form_->BodyTable().History().UndoWhat(), "изменение скорости");
    QCOMPARE(form_->Session().Selected(), std::optional<std::size_t>(1));

    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(SameBits(Saved(), before));
    QVERIFY(SameBits(form_->Session().Committed(), before));
    QTest::keyClick(View(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(SameBits(Saved(), changed));
  }

  // The Earth's arrow dragged with Shift at α = 50° moves in the plane of its orbit, drawn
  // faintly while the drag lasts, and the orbit keeps its inclination; without Shift the same
  // drag across the tilted screen tilts it by degrees.
  void withShiftTheHeadMovesInTheOrbitsPlaneDrawnWhileDragging() {
    const TAstrels bodies = SolarSystemWithoutMoon();
    QCOMPARE(bodies.size(), 9u);
    CommitBodies(*form_, bodies, Tilted);
    form_->SetFrame(TFrame{TFrame::Body, 0});
    form_->FormResize();
    QTest::mouseClick(View(), Qt::LeftButton, {}, At(Earth));
    QCOMPARE(form_->Session().Selected(), std::optional<std::size_t>(Earth));
    SetArrows(true);
    const double was = InclinationAboutSun(bodies, Earth);
    // Taken at the tip and drawn out along the arrow by two fifths: longer, never turned round.
    const QPointF tip = TipOf(Earth);
    const QPoint from = tip.toPoint(), to = (tip + 0.4 * (tip - QPointF(At(Earth)))).toPoint();
    const std::optional<TArrow> arrow = ArrowOf(Arrows(), Earth);
    QVERIFY(arrow.has_value());

    QTest::mousePress(View(), Qt::LeftButton, Qt::ShiftModifier, from);
    QTest::mouseMove(View(), (from + to) / 2);
    QTest::mouseMove(View(), to);
    QTRY_VERIFY(Overlay()->ArrowDragShown().has_value());
    QVERIFY(Overlay()->EditNoteShown().has_value());
    QCOMPARE(Overlay()->EditNoteShown()->Text, QStringLiteral("в плоскости орбиты"));
    // The plane the head moves in, about the Earth: the plane of its orbit, z = 0.
    TEditPlane plane =
        EditPlane(form_->Session().Shown(), Earth, {arrow->Tip.X, arrow->Tip.Y, arrow->Tip.Z}, form_->Observer(), true);
    QVERIFY(plane.Orbital);
    QVERIFY2(
        plane.Normal == (TPoint3{0, 0, 1}),
        qPrintable(
            QStringLiteral("%1 %2 %3").arg(plane.Normal[0]).arg(plane.Normal[1]).arg(plane.Normal[2], 0, 'g', 17)));
    plane.Point = FootOn(plane, {arrow->Tail.X, arrow->Tail.Y, arrow->Tail.Z});
    const QImage during = ViewPixels(*form_);
    during.save(QStringLiteral("/tmp/arrow_plane_during.png"));
    const auto [shown, looked] = GridPointsShown(during, plane, form_->Observer(), form_->LastFit());
    // Where the Sun's sphere, in front, covers a point, it is not seen: most are.
    QVERIFY2(looked >= 20 && shown >= looked * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(looked)));
    Wait(50);
    form_->grab().save(QStringLiteral("/tmp/arrow_plane_window.png"));
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::ShiftModifier, to);
    QVERIFY(!Overlay()->EditNoteShown());
    const QImage after = ViewPixels(*form_);
    after.save(QStringLiteral("/tmp/arrow_plane_after.png"));
    QVERIFY(GridPointsShown(after, plane, form_->Observer(), form_->LastFit()).first <= looked / 10);

    const TAstrels changed = form_->Session().Committed();
    QCOMPARE(form_->BodyTable().History().UndoWhat(), "изменение скорости");
    const double speedWas =
        std::hypot(double(bodies[Earth].V.X) - bodies[0].V.X, double(bodies[Earth].V.Y) - bodies[0].V.Y);
    const double speedIs =
        std::hypot(double(changed[Earth].V.X) - changed[0].V.X, double(changed[Earth].V.Y) - changed[0].V.Y);
    QVERIFY2(std::fabs(speedIs - speedWas) > 0.05 * speedWas,
             qPrintable(QStringLiteral("%1 %2").arg(speedIs).arg(speedWas)));
    QVERIFY2(std::fabs(InclinationAboutSun(changed, Earth) - was) <= 1e-9,
             qPrintable(QString::number(InclinationAboutSun(changed, Earth), 'g', 17)));
    QCOMPARE(changed[Earth].V.Z, bodies[Earth].V.Z);

    // A drag up the screen without Shift, as before: across the tilted screen, out of the plane.
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(SameBits(form_->Session().Committed(), bodies));
    Drag(from, from + QPoint(0, -30));
    const double tilted = InclinationAboutSun(form_->Session().Committed(), Earth);
    QVERIFY2(tilted - was > 1, qPrintable(QString::number(tilted)));
  }

  // About the centre of mass the arrow is the velocity there: the moon's own velocity changes
  // by its share of the mass more, as the centre moves along with it.
  void inTheFrameOfTheCentreOfMassTheArrowIsTheVelocityThere() {
    form_->SetFrame(TFrame{TFrame::CentreOfMass, 0});
    const TAstrels before = PlanetAndMoon();
    QTest::mouseClick(View(), Qt::LeftButton, {}, At(1));
    SetArrows(true);
    const double scale = Arrows().Scale;
    const QPoint from = TipOf(1).toPoint(), to = from + QPoint(60, 0);
    Drag(from, to);
    const TAstrels changed = form_->Session().Committed();
    QCOMPARE(changed.size(), 2u);
    const TVector3 was = InFrame(before), is = InFrame(changed);
    const double expected = 60 * MetresPerPixel() / scale;
    const double dx = double((changed[1].V.X - is.X) - (before[1].V.X - was.X));
    const double dy = double((changed[1].V.Y - is.Y) - (before[1].V.Y - was.Y));
    QVERIFY2(std::fabs(dx - expected) < 1e-3 * expected, qPrintable(QStringLiteral("%1 %2").arg(dx).arg(expected)));
    QVERIFY(std::fabs(dy) < 1e-3 * expected);
    // The moon's own velocity took more than the arrow's change: the planet's hundredth of it.
    QVERIFY(changed[1].V.X > 1.005 * expected);
  }

  void aDragFromElsewhereOrWhileRunningOrWithoutArrowsTurnsTheScene() {
    struct Case {
      const char* name;
      bool arrows, running, onTip;
    };
    const Case cases[] = {
        {"beside the head", true, false, false},
        {"on the head while the run goes", true, true, true},
        {"where the head would be, arrows off", false, false, true},
    };
    for (const Case& c : cases) {
      CommitBodies(*form_, PlanetAndMoon(), Above);
      form_->FormResize();
      QTest::mouseClick(View(), Qt::LeftButton, {}, At(1));
      QCOMPARE(form_->Session().Selected(), std::optional<std::size_t>(1));
      SetArrows(true);
      const QPoint tip = TipOf(1).toPoint();
      SetArrows(c.arrows);
      if (c.running) {
        Part<QSlider>(*form_, "TrackBar1")->setValue(1);
        QVERIFY(form_->Session().Running());
      }
      const QPoint from = c.onTip ? tip : tip + QPoint(-12, 12);
      Drag(from, from + QPoint(40, 20));
      QVERIFY2(form_->Observer().W == 20.0f && form_->Observer().V == 10.0f, c.name);
      QVERIFY2(!Overlay()->ArrowDragShown(), c.name);
      QVERIFY2(SameBits(form_->Session().Committed(), PlanetAndMoon()), c.name);
      if (c.running) form_->PauseOrResume();
      Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    }
  }
};

SFERION_GUI_TEST_MAIN(ArrowDragTest)
#include "arrow_drag_test.moc"
