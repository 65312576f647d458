// How the view draws a frame in a real window: the spheres from display lists give the very
// pixels of direct gluSphere calls, in every context the surface gets; the names are placed
// where the scene's own matrices put the bodies; and the overlay is repainted only when what
// it writes changes, once with the frame that changed it.
#include <GL/gl.h>
#include <GL/glu.h>

#include <QAction>
#include <QOpenGLContext>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>
#include <set>

#include "app/view_overlay.h"
#include "data/load_save.h"
#include "model/angles.h"
#include "model/body_name.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/window_support.h"
#include "tests/test_bodies.h"
#include "view/scene_drawing.h"

using namespace sferion;

namespace {

TAstrel Named(const char* name, TColor color, float m, T3DPoint p, float r) {
  TAstrel body = MakeBody(m, p, {}, r);
  body.Color = color;
  body.Name = EncodeName(name);
  return body;
}

// Spheres of several sizes, one filling much of the view so that its shading spans many
// pixels, one seen from inside, and small ones that are a few pixels across.
TAstrels Spheres() {
  return {Named("Солнце", 0x50DCFF, 2e30f, {0, 0, -100}, 30), Named("Земля", 0xFF8246, 6e24f, {45, 20, -120}, 8),
          Named("Луна", 0xC8C8C8, 7e22f, {-40, -25, -90}, 3), Named("Марс", 0x3050E0, 6e23f, {60, -30, -300}, 1),
          Named("Внутри", 0x20A020, 1e20f, {0, 0, 0}, 0.5f)};
}

TAstrels Loaded(const char* example) { return LoadInitialData(std::string(SFERION_EXAMPLES "/") + example).Bodies; }

// Counts the events of one type a widget gets.
class EventCounter : public QObject {
 public:
  EventCounter(QWidget* widget, QEvent::Type type) : type_(type) { widget->installEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    Count += event->type() == type_;
    return false;
  }

 private:
  QEvent::Type type_;
};

}  // namespace

class ViewDrawingTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  TDrawingSurface* view_ = nullptr;

  void Commit(const TAstrels& bodies, const TObserver& observer) { CommitBodies(*form_, bodies, observer); }
  // The frame as drawn from the lists and as drawn by direct calls, in the surface's
  // context as it is now.
  std::pair<QImage, QImage> BothWays() {
    const QImage fromLists = ViewPixels(*form_, *view_);
    form_->DrawSpheresDirectly(true);
    const QImage direct = ViewPixels(*form_, *view_);
    form_->DrawSpheresDirectly(false);
    return {fromLists, direct};
  }
  // Lets the window show what it was asked to, then a little longer for a second repaint.
  void Settle() {
    const int before = Part<TDrawingSurface>(*form_, "Panel4")->FramesDrawn();
    QTRY_VERIFY(Part<TDrawingSurface>(*form_, "Panel4")->FramesDrawn() > before ||
                !Part<TDrawingSurface>(*form_, "Panel4")->updatesEnabled());
    Wait(100);
  }
  // What the screen shows of the view, composed with everything over it.
  static QImage OnScreen(TForm1& form) {
    QCoreApplication::processEvents();
    const QRect view(Part<TDrawingSurface>(form, "Panel4")->mapTo(&form, QPoint(0, 0)),
                     Part<TDrawingSurface>(form, "Panel4")->size());
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(view);
  }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    view_ = Part<TDrawingSurface>(*form_, "Panel4");  // kept: one test moves it to another window
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() { form_.reset(); }

  void listsDrawTheSamePixelsAsDirectCalls_data() {
    QTest::addColumn<TAstrels>("bodies");
    QTest::addColumn<TObserver>("observer");
    QTest::addColumn<bool>("leastSize");
    QTest::newRow("spheres near and far") << Spheres() << TObserver{} << false;
    QTest::newRow("spheres, turned, a wide view") << Spheres() << TObserver{5, -3, 20, 70, 25, -40} << false;
    const TAstrels cluster = Loaded("cluster-254.nb");
    QTest::newRow("the cluster") << cluster << TObserver{0, 0, 8e11f, 30, 0, 0} << false;
    QTest::newRow("the cluster close by") << cluster << TObserver{0, 0, 1e11f, 30, 10, 20} << false;
    QTest::newRow("the solar system, least size")
        << Loaded("solar-system.nb") << TObserver{0, 0, 3e11f, 30, 30, 0} << true;
  }
  void listsDrawTheSamePixelsAsDirectCalls() {
    QFETCH(TAstrels, bodies);
    QFETCH(TObserver, observer);
    QFETCH(bool, leastSize);
    Part<QAction>(*form_, "LeastSizeAction")->setChecked(leastSize);
    Commit(bodies, observer);
    const auto [fromLists, direct] = BothWays();
    QVERIFY(NonBlackPixels(direct) > 50);
    QCOMPARE(fromLists, direct);
    // A list for each radius of a body drawn at its own; a raised one is drawn directly.
    const std::vector<double> radii = Part<QAction>(*form_, "LeastSizeAction")->isChecked()
                                          ? DrawnRadii(bodies, observer, form_->LastFit(), TForm1::LeastBodyPixels)
                                          : std::vector<double>(bodies.size(), 0);
    std::set<float> own;
    for (std::size_t k = 0; k < bodies.size(); ++k)
      if (!leastSize || radii[k] == double(bodies[k].R)) own.insert(bodies[k].R);
    QCOMPARE(form_->SphereLists().Lists(), own.size());
    QVERIFY(!leastSize || own.size() < bodies.size());
    Part<QAction>(*form_, "LeastSizeAction")->setChecked(false);
  }

  // A list is made once for a radius, and kept through resizes; a new context (the surface
  // moved to another window and back) makes its own, and draws as directly still.
  void listsLastWhileTheirContextLasts() {
    Commit(Loaded("cluster-254.nb"), TObserver{0, 0, 8e11f, 30, 0, 0});
    {
      const auto [fromLists, direct] = BothWays();
      QCOMPARE(fromLists, direct);
    }
    QCOMPARE(int(form_->SphereLists().Lists()), 1);
    form_->resize(700, 500);
    QTRY_COMPARE(view_->width(), 700);
    {
      const auto [fromLists, direct] = BothWays();
      QCOMPARE(fromLists.width(), 700);
      QCOMPARE(fromLists, direct);
    }
    QCOMPARE(int(form_->SphereLists().Lists()), 1);

    QWidget* home = view_->parentWidget();
    QSignalSpy gone(view_->context(), &QOpenGLContext::aboutToBeDestroyed);
    QWidget elsewhere;
    elsewhere.resize(400, 300);
    auto* layout = new QVBoxLayout(&elsewhere);
    layout->addWidget(view_);
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
    QCOMPARE(gone.count(), 1);
    {
      const auto [fromLists, direct] = BothWays();
      QVERIFY(NonBlackPixels(direct) > 50);
      QCOMPARE(fromLists, direct);
    }
    QCOMPARE(int(form_->SphereLists().Lists()), 1);
    static_cast<QVBoxLayout*>(home->layout())->insertWidget(0, view_, 1);
    QTRY_VERIFY(view_->isVisible());
    const auto [fromLists, direct] = BothWays();
    QVERIFY(NonBlackPixels(direct) > 50);
    QCOMPARE(fromLists, direct);
  }

  // The names go where the scene's matrices put the bodies' centres: the projection the fit
  // computes agrees with gluProject on the frame's own matrices.
  void namesArePlacedWhereTheBodiesAreDrawn_data() {
    QTest::addColumn<TObserver>("observer");
    QTest::newRow("straight on") << TObserver{};
    QTest::newRow("turned both ways") << TObserver{0, 0, 0, 30, 35, -70};
    QTest::newRow("moved and turned, narrow") << TObserver{20, -10, 50, 20, -15, 160};
    QTest::newRow("wide") << TObserver{-5, 5, 0, 120, 80, 10};
  }
  void namesArePlacedWhereTheBodiesAreDrawn() {
    QFETCH(TObserver, observer);
    // A shell of bodies all round, evenly spread, so that any view holds some.
    TAstrels bodies = Spheres();
    for (int k = 0; k < 600; ++k) {
      const double z = 1 - (k + 0.5) / 300, across = std::sqrt(1 - z * z), turn = k * 2.399963;
      bodies.push_back(
          MakeBody(1, {float(200 * across * std::cos(turn)), float(200 * across * std::sin(turn)), float(200 * z)}));
    }
    Commit(bodies, observer);
    Part<TDrawingSurface>(*form_, "Panel4")->makeCurrent();
    form_->PaintView();
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    Part<TDrawingSurface>(*form_, "Panel4")->doneCurrent();
    const auto centres = ProjectedCentres(bodies, observer, form_->LastFit());
    int inView = 0;
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      const T3DPoint& p = bodies[k].P;
      const double eyeZ = modelview[2] * p.X + modelview[6] * p.Y + modelview[10] * p.Z + modelview[14];
      if (std::fabs(eyeZ) < 1e-3) continue;  // ahead or behind, as the singles round it
      GLdouble x, y, z;
      const bool ahead = eyeZ < 0 && gluProject(p.X, p.Y, p.Z, modelview, projection, viewport, &x, &y, &z);
      QCOMPARE(centres[k].has_value(), ahead);
      if (!ahead) continue;
      const QPointF gl(x - viewport[0], viewport[3] - (y - viewport[1]));
      const QPointF apart = QPointF((*centres[k])[0], (*centres[k])[1]) - gl;
      // Where a name can go, to far below a pixel. Far outside the view the singles of the
      // scene's matrices part from the exact projection, the more the nearer the eye's plane.
      if (!QRectF(0, 0, viewport[2], viewport[3]).adjusted(-50, -50, 50, 50).contains(gl)) continue;
      ++inView;
      QVERIFY2(std::fabs(apart.x()) < 1e-3 && std::fabs(apart.y()) < 1e-3,
               qPrintable(QString("%1: %2, %3 apart").arg(k).arg(apart.x()).arg(apart.y())));
    }
    QVERIFY(inView >= 5);
  }

  // The names are written glyph for glyph as drawText writes them, each with its outline,
  // in the boxes the overlay placed them in, as they move by fractions of a pixel; the lines
  // to displaced names are drawn under them.
  void namesAreWrittenAsDrawTextWritesThem_data() {
    QTest::addColumn<TAstrels>("bodies");
    QTest::addColumn<TObserver>("observer");
    QTest::newRow("the cluster") << Loaded("cluster-254.nb") << TObserver{0, 0, 8e11f, 30, 0, 0};
    QTest::newRow("the solar system") << Loaded("solar-system.nb") << TObserver{0, 0, 3e11f, 30, 30, 0};
    TAstrels odd;
    const char* names[] = {"<b>Солнце</b>", "a &amp; b", "Tab\tвнутри", "две\nстроки", "", " пробел ", "Ёж №5"};
    for (int k = 0; k < int(std::size(names)); ++k)
      odd.push_back(Named(names[k], 0xFFFFFF, float(k + 1), {float(k * 12 - 36), float(k % 3 * 10 - 10), -150}, 1));
    QTest::newRow("names of every kind") << odd << TObserver{};
  }
  void namesAreWrittenAsDrawTextWritesThem() {
    QFETCH(TAstrels, bodies);
    QFETCH(TObserver, observer);
    Commit(bodies, observer);
    Part<QAction>(*form_, "LabelsAction")->setChecked(true);
    for (int step = 0; step < 4; ++step) {
      form_->Advance(600, 1);
      const std::vector<std::pair<QRectF, QString>>& written = Part<TViewOverlay>(*form_, "Overlay")->WrittenLabels();
      QVERIFY(written.size() >= 3);
      QImage overlay(Part<TViewOverlay>(*form_, "Overlay")->size(), QImage::Format_ARGB32_Premultiplied),
          plain = overlay;
      overlay.fill(Qt::transparent);
      plain.fill(Qt::transparent);
      QPainter painter(&overlay);
      Part<TViewOverlay>(*form_, "Overlay")->Draw(painter, TViewOverlay::NameLayer);
      painter.end();
      QPainter reference(&plain);
      reference.setFont(Part<TViewOverlay>(*form_, "Overlay")->font());
      const double ascent = QFontMetricsF(Part<TViewOverlay>(*form_, "Overlay")->font()).ascent();
      // Under the names, the thin dim lines to the bodies of names put away from beside them.
      reference.setPen(QPen(QColor(230, 230, 230).darker(170), 1));
      for (const QLineF& line : Part<TViewOverlay>(*form_, "Overlay")->LeaderLines()) reference.drawLine(line);
      for (const auto& [box, text] : written) {
        const QPointF at = box.topLeft() + QPointF(1, 1 + ascent);
        reference.setPen(Qt::black);
        for (const QPointF offset : {QPointF(-1, -1), QPointF(0, -1), QPointF(1, -1), QPointF(-1, 0), QPointF(1, 0),
                                     QPointF(-1, 1), QPointF(0, 1), QPointF(1, 1)})
          reference.drawText(at + offset, text);
        reference.setPen(QColor(230, 230, 230));
        reference.drawText(at, text);
      }
      reference.end();
      QVERIFY(NonBlackPixels(plain) > 100);
      QCOMPARE(overlay, plain);
    }
  }

  // A change of the readout repaints its panel only, and the screen shows what a repaint of
  // the whole overlay would: the panel grown or shrunk, over the names or not.
  void theReadoutsRepaintCoversWhatChanged_data() {
    QTest::addColumn<bool>("names");
    QTest::newRow("without names") << false;
    QTest::newRow("with names") << true;
  }
  void theReadoutsRepaintCoversWhatChanged() {
    QFETCH(bool, names);
    Commit(Loaded("solar-system.nb"), TObserver{0, 0, 3e11f, 30, 30, 0});
    Part<QAction>(*form_, "LabelsAction")->setChecked(names);
    Part<TDrawingSurface>(*form_, "Panel4")->setFocus();
    Settle();
    EventCounter overlayPaints(Part<TViewOverlay>(*form_, "Overlay"), QEvent::Paint);
    const std::function<void()> changes[] = {
        [&] { form_->ChangeSpeed(+1); },                                      // ×1 to ×2
        [&] { form_->ChangeSpeed(+1); },                                      // ×5
        [&] { form_->ChangeSpeed(+1); },                                      // ×10: a wider line
        [&] { Part<QAction>(*form_, "PrecisionAction")->setChecked(true); },  // a wider panel still
        [&] { Part<QAction>(*form_, "PrecisionAction")->setChecked(false); },
        [&] { Part<QAction>(*form_, "ReadoutAction")->setChecked(false); },  // no panel
        [&] { Part<QAction>(*form_, "ReadoutAction")->setChecked(true); },
    };
    for (const auto& change : changes) {
      const QStringList before = Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines();
      int paints = overlayPaints.Count;
      change();
      form_->RefreshReadout();
      QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines() != before);
      QTRY_VERIFY(overlayPaints.Count > paints);
      const QImage partly = OnScreen(*form_);
      paints = overlayPaints.Count;
      Part<TViewOverlay>(*form_, "Overlay")->update();
      QTRY_VERIFY(overlayPaints.Count > paints);
      QCOMPARE(partly, OnScreen(*form_));
    }
  }

  // A repaint of the view that moves nothing leaves the overlay alone; a step that moves
  // the names repaints it once, in the same repaint of the window as the frame.
  void theOverlayIsRepaintedOnlyWhenTheNamesMove() {
    Part<QAction>(*form_, "ReadoutAction")->setChecked(false);  // its clock would repaint the overlay too
    form_->RefreshReadout();
    Commit(Loaded("solar-system.nb"), TObserver{0, 0, 3e11f, 30, 30, 0});
    Part<QAction>(*form_, "LabelsAction")->setChecked(true);
    Part<TDrawingSurface>(*form_, "Panel4")->setFocus();  // no edit's cursor blinking, which repaints the window too
    Settle();
    QVERIFY(!Part<TViewOverlay>(*form_, "Overlay")->Labels().empty());
    EventCounter overlayPaints(Part<TViewOverlay>(*form_, "Overlay"), QEvent::Paint);
    EventCounter windowRepaints(form_.get(), QEvent::UpdateRequest);
    for (int k = 0; k < 3; ++k) {
      Part<TDrawingSurface>(*form_, "Panel4")->update();
      Settle();
    }
    form_->FormResize();
    Settle();
    form_->Advance(600, 0);  // the refit and repaint of a step, with no step
    Settle();
    QCOMPARE(overlayPaints.Count, 0);

    const std::vector<TViewOverlay::Label> before = Part<TViewOverlay>(*form_, "Overlay")->Labels();
    const int frames = Part<TDrawingSurface>(*form_, "Panel4")->FramesDrawn(), repaints = windowRepaints.Count;
    form_->Advance(600, 100);
    Settle();
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->Labels() != before);
    QCOMPARE(Part<TDrawingSurface>(*form_, "Panel4")->FramesDrawn(), frames + 1);
    QCOMPARE(overlayPaints.Count, 1);
    QCOMPARE(windowRepaints.Count, repaints + 1);
  }
};

SFERION_GUI_TEST_MAIN(ViewDrawingTest)
#include "view_drawing_test.moc"
