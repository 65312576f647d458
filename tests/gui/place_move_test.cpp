// Editing the set in the view with the mouse while the run stands: a picked body dragged with
// Ctrl moves across the screen, N places new bodies with a click (on a circular orbit) or a
// drag (the velocity the drag gives). Each edit is committed, as a save shows, and Ctrl+Z in
// the view takes it back.
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "app/view_overlay.h"
#include "data/initial_data_file.h"
#include "data/readable_number.h"
#include "model/angles.h"
#include "model/body_name.h"
#include "model/colour.h"
#include "model/orbit.h"
#include "model/placed_body.h"
#include "tests/gui/edit_plane_support.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/window_support.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

constexpr float Up = 4e9f;  // the observer, up the z axis looking down it
constexpr float AU = 1.496e11f;

}  // namespace

class PlaceMoveTest : public QObject {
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
  void CtrlDrag(const QPoint& from, const QPoint& to) {
    QTest::mousePress(View(), Qt::LeftButton, Qt::ControlModifier, from);
    QTest::mouseMove(View(), (from + to) / 2);
    QTest::mouseMove(View(), to);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::ControlModifier, to);
  }
  void Undo() { QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier); }

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
    CommitBodies(*form_, PlanetAndMoon(), TObserver{0, 0, Up, 30, 0, 0});
    form_->FormResize();
    QVERIFY(At(0).x() > 0 && At(1).x() > At(0).x() + 100);
  }
  void cleanup() { form_.reset(); }

  void aCtrlDragMovesTheBodyAcrossTheScreenAndCtrlZTakesItBack() {
    const TAstrels before = Saved();
    QVERIFY(SameBits(before, PlanetAndMoon()));
    const QPoint from = At(1), to = from + QPoint(60, -40);
    CtrlDrag(from, to);
    const TAstrels moved = Saved();
    QCOMPARE(moved.size(), 2u);
    QVERIFY(SameBits({moved[0]}, {before[0]}));  // the other body as it was
    // Right by 60 pixels and up by 40, in the plane z = 0 where the moon is.
    QVERIFY(std::fabs(moved[1].P.X - (4e8 + 60 * MetresPerPixel())) < MetresPerPixel());
    QVERIFY(std::fabs(moved[1].P.Y - 40 * MetresPerPixel()) < MetresPerPixel());
    QCOMPARE(moved[1].P.Z, 0.0f);
    QVERIFY(SameBits({moved[1]}, {[&] {
                       TAstrel same = before[1];
                       same.P = moved[1].P;
                       return same;
                     }()}));
    QVERIFY((form_->BodyOnScreen(1).value() - QPointF(to)).manhattanLength() < 2);
    QCOMPARE(form_->Session().Selected(), std::optional<std::size_t>(1));
    // The committed set: the run starts afresh from it.
    QVERIFY(SameBits(form_->Session().Committed(), moved));
    QCOMPARE(form_->BodyTable().History().UndoWhat(), "перемещение тела");

    // A second drag is a second step; Ctrl+Z takes each back in turn, Ctrl+Y does it again.
    CtrlDrag(At(0), At(0) + QPoint(0, 30));
    QVERIFY(!SameBits(Saved(), moved));
    Undo();
    QVERIFY(SameBits(Saved(), moved));
    Undo();
    QVERIFY(SameBits(Saved(), before));
    QTest::keyClick(View(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(SameBits(Saved(), moved));
    Undo();
    // The table, opened now, holds the same history.
    Part<QPushButton>(*form_, "Button1")->click();
    QVERIFY(form_->BodyTable().History().CanRedo());
    QCOMPARE(form_->BodyTable().History().RedoWhat(), "перемещение тела");
  }

  void whileTheRunGoesACtrlDragTurnsTheScene() {
    Part<QSlider>(*form_, "TrackBar1")->setValue(1);
    QVERIFY(form_->Session().Running());
    const QPoint from = At(1);
    CtrlDrag(from, from + QPoint(40, 20));
    QCOMPARE(form_->Observer().W, 20.0f);
    QCOMPARE(form_->Observer().V, 10.0f);
    QVERIFY(SameBits(form_->Session().Committed(), PlanetAndMoon()));
    // And without Ctrl, paused, a drag turns the scene as always.
    form_->PauseOrResume();
    QTest::mousePress(View(), Qt::LeftButton, {}, At(1));
    QTest::mouseMove(View(), At(1) + QPoint(-20, 0));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, At(1) + QPoint(-20, 0));
    QVERIFY(SameBits(form_->Session().Committed(), PlanetAndMoon()));
  }

  void nAndAClickPlaceABodyOnACircleAndCtrlZTakesItBack() {
    const TAstrels before = Saved();
    QTest::keyClick(View(), Qt::Key_N);
    // A marker follows the mouse where the body would go.
    const QPoint place = At(0) + QPoint(0, -50);
    QTest::mouseMove(View(), place);
    QTRY_VERIFY(Overlay()->PlacingShown().has_value());
    QCOMPARE(Overlay()->PlacingShown()->Marker, QPointF(place));
    Wait(200);  // a grab at once may still show the marker where the pointer first was
    const QImage window = form_->grab().toImage();
    window.save(QStringLiteral("/tmp/place_marker.png"));
    // The marker's cross, in the window as drawn.
    const QColor cross = window.pixelColor(View()->mapTo(form_.get(), place + QPoint(0, -9)));
    QVERIFY2(cross.red() > 180 && cross.green() > 150 && cross.blue() < 140, qPrintable(cross.name()));
    QTest::mouseClick(View(), Qt::LeftButton, {}, place);
    const TAstrels placed = Saved();
    QCOMPARE(placed.size(), 3u);
    QVERIFY(SameBits({placed[0], placed[1]}, before));
    const TAstrel& body = placed[2];
    QCOMPARE(DecodeName(body.Name), std::string("Тело 3"));
    QCOMPARE(body.M, before[0].M / 1000);  // the planet pulls hardest there
    QVERIFY(std::fabs(body.P.X - before[0].P.X) < MetresPerPixel());
    QVERIFY(std::fabs(body.P.Y - 50 * MetresPerPixel()) < MetresPerPixel());
    QCOMPARE(body.P.Z, 0.0f);
    QVERIFY(RedOf(body.Color) + GreenOf(body.Color) + BlueOf(body.Color) >= 3 * 160);
    const TOsculatingOrbit orbit = OrbitOfPair(before[0], body);
    QVERIFY(orbit.Elements.Eccentricity < 1e-5L);
    // Counterclockwise seen from the observer above: straight up the screen, it moves left.
    QVERIFY(body.V.X - before[0].V.X < 0);
    QCOMPARE(form_->BodyTable().History().UndoWhat(), "добавление тела");

    // Still placing: a second click places a fourth body.
    QTest::mouseClick(View(), Qt::LeftButton, {}, At(1) + QPoint(30, 0));
    QCOMPARE(Saved().size(), 4u);
    // Esc leaves the mode: a click picks again, and places nothing.
    QTest::keyClick(View(), Qt::Key_Escape);
    QVERIFY(!Overlay()->PlacingShown());
    QTest::mouseClick(View(), Qt::LeftButton, {}, At(0));
    QCOMPARE(form_->Session().Selected(), std::optional<std::size_t>(0));
    QCOMPARE(Saved().size(), 4u);

    Undo();
    QVERIFY(SameBits(Saved(), placed));
    Undo();
    QVERIFY(SameBits(Saved(), before));
  }

  void aDragWhilePlacingSetsTheVelocity() {
    QTest::keyClick(View(), Qt::Key_N);
    const QPoint place = At(0) + QPoint(0, -50);
    QTest::mousePress(View(), Qt::LeftButton, {}, place);
    QTest::mouseMove(View(), place + QPoint(20, 0));
    QTest::mouseMove(View(), place + QPoint(50, 0));
    QTRY_VERIFY(Overlay()->PlacingShown() && Overlay()->PlacingShown()->ArrowTo);
    QCOMPARE(*Overlay()->PlacingShown()->ArrowTo, QPointF(place + QPoint(50, 0)));
    const QString speedShown = Overlay()->PlacingShown()->Speed;
    form_->grab().save(QStringLiteral("/tmp/place_drag.png"));
    QTest::mouseRelease(View(), Qt::LeftButton, {}, place + QPoint(50, 0));
    const TAstrels placed = Saved();
    QCOMPARE(placed.size(), 3u);
    const TAstrel& body = placed[2];
    // Along the drag, to the right, at half the circular speed about the planet: 50 pixels of
    // the 100 that give the circular speed, which the arrow's text says.
    const double r = std::hypot(double(body.P.X) - placed[0].P.X, double(body.P.Y) - placed[0].P.Y);
    const long double circular = CircularSpeed(6e26f, 6e26f / 1000, r);
    QCOMPARE(speedShown, QString::fromStdString(ReadableNumber(double(circular) / 2 / 1000, 'f', 2, RussianNumbers)) +
                             QStringLiteral(" км/с"));
    const double vx = body.V.X - placed[0].V.X, vy = body.V.Y - placed[0].V.Y, vz = body.V.Z - placed[0].V.Z;
    QVERIFY2(std::fabs(vx - double(circular) / 2) < 1e-3 * double(circular), qPrintable(QString::number(vx)));
    QVERIFY(std::fabs(vy) < 1e-3 * double(circular));
    QCOMPARE(vz, 0.0);
  }

  // The solar system of the examples (without the Moon, a pixel from the Earth) seen about
  // the Sun from 50° above its plane: Ctrl+Shift+drag keeps the Earth in the plane of its
  // orbit, drawn faintly while the drag lasts; a plain Ctrl+drag moves it parallel to the
  // tilted screen, far off the plane. A body with no orbital plane moves as plainly, and the
  // note beside it says why.
  void ctrlShiftDragKeepsTheBodyInItsOrbitalPlane() {
    constexpr std::size_t Earth = 3;
    TAstrels bodies = ReadInitialData(SFERION_EXAMPLES "/solar-system.nb").Bodies;
    QCOMPARE(bodies.size(), 10u);
    bodies.pop_back();
    CommitBodies(*form_, bodies, TObserver{0, 0, 5 * AU, 30, 50, 0});
    form_->SetFrame(TFrame{TFrame::Body, 0});
    form_->FormResize();
    const QPoint from = At(Earth), to = from + QPoint(40, -30);
    const TEditPlane plane = EditPlane(
        form_->Session().Shown(), Earth,
        {form_->Session().Shown()[Earth].P.X, form_->Session().Shown()[Earth].P.Y, form_->Session().Shown()[Earth].P.Z},
        form_->Observer(), true);
    QVERIFY(plane.Orbital);
    QTest::mousePress(View(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, from);
    QTest::mouseMove(View(), from + QPoint(20, -15));
    QTest::mouseMove(View(), to);
    QTRY_VERIFY(Overlay()->EditNoteShown().has_value());
    QCOMPARE(Overlay()->EditNoteShown()->Text, QStringLiteral("в плоскости орбиты"));
    const QImage during = ViewPixels(*form_);
    during.save(QStringLiteral("/tmp/move_plane_during.png"));
    const auto [shown, looked] = GridPointsShown(during, plane, form_->Observer(), form_->LastFit());
    // Where the Sun's sphere, in front, covers a point, it is not seen: most are.
    QVERIFY2(looked >= 20 && shown >= looked * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(shown).arg(looked)));
    // The ring where the body will go, on the plane under the pointer.
    QVERIFY(Overlay()->RingShown() && (Overlay()->RingShown()->At - QPointF(to)).manhattanLength() < 2);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, to);
    QVERIFY(!Overlay()->EditNoteShown());
    QVERIFY(GridPointsShown(ViewPixels(*form_), plane, form_->Observer(), form_->LastFit()).first <= looked / 10);
    const TAstrels moved = form_->Session().Committed();
    QCOMPARE(moved[Earth].P.Z, bodies[Earth].P.Z);  // in the plane z = 0, to the bit
    const double went =
        std::hypot(double(moved[Earth].P.X) - bodies[Earth].P.X, double(moved[Earth].P.Y) - bodies[Earth].P.Y);
    QVERIFY2(went > 0.1 * AU, qPrintable(QString::number(went / AU)));
    QVERIFY((form_->BodyOnScreen(Earth).value() - QPointF(to)).manhattanLength() < 2);

    // A plain Ctrl+drag, as before: parallel to the screen, out of the plane.
    Undo();
    CtrlDrag(from, to);
    const double off = std::fabs(double(form_->Session().Committed()[Earth].P.Z) - bodies[Earth].P.Z);
    QVERIFY2(off > 0.05 * AU, qPrintable(QString::number(off / AU)));

    // A body at rest beside the Sun has no orbital plane: moved parallel to the screen, said so.
    bodies[Earth].V = bodies[0].V;
    CommitBodies(*form_, bodies, TObserver{0, 0, 5 * AU, 30, 50, 0});
    form_->FormResize();
    QTest::mousePress(View(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, At(Earth));
    QTest::mouseMove(View(), At(Earth) + QPoint(20, -15));
    QTest::mouseMove(View(), At(Earth) + QPoint(40, -30));
    QTRY_VERIFY(Overlay()->EditNoteShown().has_value());
    QCOMPARE(Overlay()->EditNoteShown()->Text,
             QStringLiteral("у орбиты нет плоскости (v = 0 или v ∥ r): параллельно экрану"));
    form_->grab().save(QStringLiteral("/tmp/move_plane_fallback.png"));
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, At(Earth) + QPoint(40, -30));
    QVERIFY(std::fabs(double(form_->Session().Committed()[Earth].P.Z) - bodies[Earth].P.Z) > 0.05 * AU);
  }

  void theBodyLimitIsSaid() {
    TAstrels full;
    for (std::size_t k = 0; k < MaxBodies; ++k) full.push_back(MakeBody(1e20f, {float(k) * 1e7f, 0, 0}, {}, 1e6f));
    CommitBodies(*form_, full, TObserver{0, 0, Up, 30, 0, 0});
    QTest::keyClick(View(), Qt::Key_N);
    QString said;
    WhenModalOpens([&](QWidget* box) {
      if (auto* message = qobject_cast<QMessageBox*>(box)) said = message->text();
      box->close();
    });
    QTest::mouseClick(View(), Qt::LeftButton, {}, QPoint(View()->width() / 2, View()->height() / 3));
    QTRY_VERIFY(!said.isEmpty());
    QVERIFY2(said.contains(QStringLiteral("254")), qPrintable(said));
    QCOMPARE(form_->Astrels().size(), MaxBodies);
  }
};

SFERION_GUI_TEST_MAIN(PlaceMoveTest)
#include "place_move_test.moc"
