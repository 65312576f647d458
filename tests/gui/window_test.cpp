// The main window in a real X server: layout, the picture read back from the view, and
// the run control's one step per repaint.
#include <QDockWidget>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include "app/labeled_edit.h"
#include "model/advance_bodies.h"
#include "model/angles.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/window_support.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00FF00;

TAstrel Coloured(TColor color, T3DPoint p, float r, float m = 0) {
  TAstrel body = MakeBody(m, p, {}, r);
  body.Color = color;
  return body;
}

// Two planets of the Earth's mass side by side ahead of the observer, pulling each other.
TAstrels TwoPlanets() {
  return {Coloured(Red, {-5e7f, 0, -2e9f}, 1e7f, 6e24f), Coloured(Blue, {5e7f, 0, -2e9f}, 1e7f, 6e24f)};
}

bool IsMostly(const QColor& pixel, TColor color) {
  const int want[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
  const int got[3] = {pixel.red(), pixel.green(), pixel.blue()};
  for (int k = 0; k < 3; ++k)
    if ((want[k] > 0) != (got[k] > 100)) return false;
  return true;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  void Commit(const TAstrels& bodies) {
    CommitBodies(*form_, bodies);
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->isEnabled(), bodies.size() > 1);  // as OK leaves it
    form_->FormResize();
  }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    Wait(50);
  }
  void cleanup() { form_.reset(); }

  // The interface is Russian, and so are the dialogs and buttons that Qt itself provides.
  void qtsOwnDialogsSpeakRussian() {
    QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel* label : files.findChildren<QLabel*>()) labels << label->text();
    QVERIFY2(labels.contains(QStringLiteral("&Имя файла:")), qPrintable(labels.join(" | ")));
  }

  void startsAsDesigned() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Сферион"));
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Сферион"));
    QCOMPARE(form_->centralWidget()->size(), QSize(921, 608));
    QCOMPARE(Part<TDrawingSurface>(*form_, "Panel4")->size(), QSize(921, 493));
    QCOMPARE(form_->InvalidatedRect(), QRect(0, 0, 921, 493));
    QCOMPARE(Part<QGroupBox>(*form_, "GroupBox1")->title(), QStringLiteral("Параметры"));
    QCOMPARE(Part<QGroupBox>(*form_, "GroupBox2")->title(), QStringLiteral("Шаг по времени"));
    QCOMPARE(Part<QGroupBox>(*form_, "GroupBox3")->title(), QStringLiteral("Наблюдатель"));
    QCOMPARE(Part<QPushButton>(*form_, "Button1")->text(), QStringLiteral("Тела"));
    QCOMPARE(Part<QPushButton>(*form_, "Button1")->geometry(), QRect(8, 8, 75, 25));
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->minimum(), 0);
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->maximum(), 100);
    QCOMPARE(Part<QSlider>(*form_, "TrackBar1")->value(), 0);
    QVERIFY(!Part<QSlider>(*form_, "TrackBar1")->isEnabled());
    QVERIFY(!Part<QDockWidget>(*form_, "Panel1")->isVisible());
    const std::pair<TLabeledEdit*, const char*> edits[] = {
        {Part<TLabeledEdit>(*form_, "LabeledEdit1"), "X = 0.00E+000"},
        {Part<TLabeledEdit>(*form_, "LabeledEdit2"), "Y = 0.00E+000"},
        {Part<TLabeledEdit>(*form_, "LabeledEdit3"), "Z = 0.00E+000"},
        {Part<TLabeledEdit>(*form_, "LabeledEdit4"), "α = 0"},
        {Part<TLabeledEdit>(*form_, "LabeledEdit5"), "β = 0"},
        {Part<TLabeledEdit>(*form_, "LabeledEdit6"), "θ = 30"}};
    for (const auto& [edit, shown] : edits) QCOMPARE(edit->EditLabel->text() + edit->text(), QString::fromUtf8(shown));
    QCOMPARE(form_->Observer().Q, 30.0f);
    QVERIFY(form_->Observer().X == 0 && form_->Observer().Y == 0 && form_->Observer().Z == 0 &&
            form_->Observer().V == 0 && form_->Observer().W == 0);
    QVERIFY(form_->Astrels().empty());
    QVERIFY(form_->HasQuadric());
    qInfo() << "granted surface: depth bits" << form_->GrantedPixelFormat().DepthBits << "colour bits"
            << form_->GrantedPixelFormat().ColorBits;
    QVERIFY(form_->GrantedPixelFormat().DepthBits >= 24);
    QVERIFY(!form_->HasPalette());
    QCOMPARE(form_->PaletteQuery(), 0);
  }

  void noBodiesIsBlack() {
    const QImage image = ViewPixels(*form_);
    QCOMPARE(image.size(), QSize(921, 493));
    QCOMPARE(NonBlackPixels(image), 0);
  }

  void aBodyAheadIsCentredAndOneBehindIsNotSeen() {
    Commit({Coloured(Red, {0, 0, -100}, 10)});
    QImage image = ViewPixels(*form_);
    QVERIFY2(IsMostly(CentrePixel(image), Red), qPrintable(CentrePixel(image).name()));
    QCOMPARE(image.pixel(5, 5) & 0xFFFFFF, 0u);
    // The sphere is round and centred: equal extent to the left and right of the centre.
    const int y = image.height() / 2;
    int left = image.width() / 2, right = image.width() / 2;
    while ((image.pixel(left - 1, y) & 0xFFFFFF) != 0) --left;
    while ((image.pixel(right + 1, y) & 0xFFFFFF) != 0) ++right;
    QVERIFY(std::abs((image.width() / 2 - left) - (right - image.width() / 2)) <= 1);

    Commit({Coloured(Red, {0, 0, 100}, 10)});
    QCOMPARE(NonBlackPixels(ViewPixels(*form_)), 0);
  }

  void overlapIsResolvedByDepthNotByOrder() {
    const TAstrel farRed = Coloured(Red, {0, 0, -100}, 20), nearBlue = Coloured(Blue, {0, 0, -70}, 5);
    for (const TAstrels& bodies : {TAstrels{farRed, nearBlue}, TAstrels{nearBlue, farRed}}) {
      Commit(bodies);
      const QImage image = ViewPixels(*form_);
      QVERIFY2(IsMostly(CentrePixel(image), Blue), qPrintable(CentrePixel(image).name()));
    }
  }

  void manyBodiesStayVisibleAndOrdered() {
    // With a few dozen bodies the per-body fit overflows far and collapses near; the view
    // must still show every body in front, ordered by depth.
    TAstrels bodies;
    for (int k = 0; k < 252; ++k)
      bodies.push_back(
          Coloured(Green, {float(-4e11 + (k % 18) * 5e10), float(-2e11 + (k / 18) * 3e10), -1.5e12f}, 6e9f));
    bodies.insert(bodies.begin(), Coloured(Red, {0, 0, -1.4e12f}, 8e10f));
    bodies.push_back(Coloured(Blue, {0, 0, -1.2e12f}, 2e10f));
    Commit(bodies);
    const DepthRange fitted = FitDepthRange(bodies, form_->Observer());
    QVERIFY(!std::isfinite(fitted.Far));
    const QImage image = ViewPixels(*form_);
    QVERIFY2(IsMostly(CentrePixel(image), Blue), qPrintable(CentrePixel(image).name()));
    // A green body off the axis shows too (the one at k = 0 sits up and to the left).
    const QImage corner = image.copy(0, image.height() / 2, image.width() / 2, image.height() / 2);
    QVERIFY(NonBlackPixels(corner) > 0);
  }

  void anObserverInsideABodySeesItsInside() {
    // The fit gives a negative near here. Seen from inside, the enclosing sphere's far wall
    // (its faces turned away from the light: ambient only) must fill the whole view.
    Commit({Coloured(Red, {0, 0, 0}, 50), Coloured(Green, {0, 0, -500}, 20)});
    QVERIFY(FitDepthRange(form_->Astrels(), form_->Observer()).Near < 0);
    const QImage image = ViewPixels(*form_);
    QCOMPARE(NonBlackPixels(image), image.width() * image.height());
    QVERIFY2(CentrePixel(image).green() < 60,
             qPrintable(CentrePixel(image).name()));  // the body behind the wall is hidden
  }

  // Every body of the shipped examples lands in the view where the camera puts it. In the
  // whole solar system the Earth and the Moon are below a pixel, sized for the Moon to show
  // beside the Earth close by: there the least body size shows them.
  void theExamplesShowAllTheirBodies_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<bool>("leastSize");
    QTest::newRow("solar system") << "solar-system.nb" << true;
    QTest::newRow("254 stars") << "cluster-254.nb" << false;
  }
  void theExamplesShowAllTheirBodies() {
    QFETCH(QString, example);
    QFETCH(bool, leastSize);
    form_->LoadAndCommit(QString(SFERION_EXAMPLES) + "/" + example);
    Part<QAction>(*form_, "LeastSizeAction")->setChecked(leastSize);
    const QImage image = ViewPixels(*form_);
    const TObserver o = form_->Observer();
    const double a = Radians(o.V), b = Radians(o.W);
    const double f = 1 / std::tan(Radians(o.Q) / 2), aspect = double(image.width()) / image.height();
    int shown = 0;
    for (const TAstrel& body : form_->Astrels()) {
      const double x1 = std::cos(b) * body.P.X + std::sin(b) * body.P.Z;
      const double z1 = -std::sin(b) * body.P.X + std::cos(b) * body.P.Z;
      const double y2 = std::cos(a) * body.P.Y - std::sin(a) * z1, z2 = std::sin(a) * body.P.Y + std::cos(a) * z1;
      const double xe = x1 - o.X, ye = y2 - o.Y, ze = z2 - o.Z;
      const int px = int(std::lround((f / aspect * xe / -ze + 1) / 2 * image.width()));
      const int py = int(std::lround((1 - (f * ye / -ze + 1) / 2) * image.height()));
      bool lit = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          lit |= image.rect().contains(px + dx, py + dy) && (image.pixel(px + dx, py + dy) & 0xFFFFFF) != 0;
      shown += lit;
    }
    QCOMPARE(shown, int(form_->Astrels().size()));
  }

  // Close by, each shipped moon goes round beside its planet, not hidden inside it: the
  // view follows the planet from straight above the orbit.
  void theShippedMoonsShowBesideTheirPlanets_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("planet");
    QTest::addColumn<int>("moon");
    QTest::addColumn<float>("distance");
    QTest::newRow("the solar system's Moon") << "solar-system.nb" << 3 << 9 << 2e9f;
    QTest::newRow("the Earth and the Moon") << "earth-moon.nb" << 0 << 1 << 1.6e9f;
  }
  void theShippedMoonsShowBesideTheirPlanets() {
    QFETCH(QString, example);
    QFETCH(int, planet);
    QFETCH(int, moon);
    QFETCH(float, distance);
    form_->LoadAndCommit(QString(SFERION_EXAMPLES) + "/" + example);
    form_->SetFrame(TFrame{TFrame::Body, std::size_t(planet)});
    CommitBodies(*form_, form_->Astrels(), TObserver{0, 0, distance, 30, 0, 0});
    const QImage image = ViewPixels(*form_);
    // The pixels of each body's colour, told apart by the colour's hue.
    const auto centreOf = [&](TColor color) {
      const QColor wanted(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
      QPointF sum;
      int count = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QColor pixel = image.pixelColor(x, y);
          if (pixel.value() < 40) continue;
          const bool grey = wanted.hsvSaturation() < 20;
          const bool same = grey ? pixel.hsvSaturation() < 20
                                 : pixel.hsvSaturation() >= 20 && std::abs(pixel.hsvHue() - wanted.hsvHue()) < 15;
          if (same) {
            sum += QPointF(x, y);
            ++count;
          }
        }
      return std::pair{count ? sum / count : QPointF(), count};
    };
    const auto [planetAt, planetPixels] = centreOf(form_->Astrels()[planet].Color);
    const auto [moonAt, moonPixels] = centreOf(form_->Astrels()[moon].Color);
    QVERIFY2(planetPixels > 0 && moonPixels > 0, qPrintable(QString("%1, %2").arg(planetPixels).arg(moonPixels)));
    // Apart by more than both radii on the screen.
    const double perMetre = PixelsPerMetre(distance, form_->LastFit());
    const double apart = QLineF(planetAt, moonAt).length();
    QVERIFY2(apart > (form_->Astrels()[planet].R + form_->Astrels()[moon].R) * perMetre,
             qPrintable(QString::number(apart)));
  }

  void sliderRunsOneStepPerRepaint() {
    const TAstrels start = TwoPlanets();
    Commit(start);
    const int framesBefore = Part<TDrawingSurface>(*form_, "Panel4")->FramesDrawn();
    Part<QSlider>(*form_, "TrackBar1")->setValue(5);
    QTRY_VERIFY_WITH_TIMEOUT(form_->Session().StepsTaken() >= 20, 10000);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    const unsigned long long steps = form_->Session().StepsTaken();
    const int frames = Part<TDrawingSurface>(*form_, "Panel4")->FramesDrawn() - framesBefore;
    qInfo() << steps << "steps," << frames << "frames";
    QVERIFY(steps >= 5);
    QVERIFY2(std::llabs(static_cast<long long>(steps) - frames) <= 1, "one step per repaint");
    // Every pass took exactly one step of 30 s.
    TAstrels expected = start;
    for (unsigned long long k = 0; k < steps; ++k) AdvanceBodies(expected, 30);
    QVERIFY(SameBits(expected, form_->Astrels()));
  }

  void sliderAtZeroFreezes() {
    Commit(TwoPlanets());
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY(form_->Session().StepsTaken() > 0);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    const unsigned long long steps = form_->Session().StepsTaken();
    const TAstrels frozen = form_->Astrels();
    QVERIFY(steps > 0);
    form_->resize(700, 500);  // repaints do not step
    Wait(300);
    QCOMPARE(form_->Session().StepsTaken(), steps);
    QVERIFY(SameBits(frozen, form_->Astrels()));
  }

  void aModalBoxPausesTheSimulation() {
    Commit(TwoPlanets());
    Part<QSlider>(*form_, "TrackBar1")->setValue(10);
    QTRY_VERIFY(form_->Session().StepsTaken() > 0);
    unsigned long long atOpen = 0, atClose = 0;
    WhenModalOpens([&](QWidget* box) {
      atOpen = form_->Session().StepsTaken();
      QTimer::singleShot(300, box, [&, box] {
        atClose = form_->Session().StepsTaken();
        static_cast<QMessageBox*>(box)->accept();
      });
    });
    QMessageBox::information(form_.get(), "Сферион", "пауза");
    QVERIFY(atOpen > 0);
    QCOMPARE(atClose, atOpen);
    QTRY_VERIFY2(form_->Session().StepsTaken() > atClose, "the run resumes when the box closes");
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }

  void resizingWhileRunningDrawsOverTheWholePanel() {
    Commit({Coloured(Red, {0, 0, -100}, 10, 0), Coloured(Red, {0, 0, -300}, 10, 0)});
    Part<QSlider>(*form_, "TrackBar1")->setValue(1);
    form_->resize(1200, 900);
    Wait(200);
    const QImage image = ViewPixels(*form_);
    QCOMPARE(image.size(), Part<TDrawingSurface>(*form_, "Panel4")->size());
    QVERIFY(IsMostly(CentrePixel(image), Red));
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }

  // At the designed size each observer field stands where the design puts it. In a window
  // narrower than designed, down to the narrowest it takes, every field and its label are
  // whole inside it, side by side, the longest number whole in the edits of the position,
  // and a click and typing set the observer.
  void theObserverFieldsStayWholeInANarrowWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("designed") << QSize(921, 608);
    QTest::newRow("640 × 480") << QSize(640, 480);
    QTest::newRow("the narrowest") << QSize(1, 480);
  }
  void theObserverFieldsStayWholeInANarrowWindow() {
    QFETCH(QSize, size);
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    form_->resize(size);
    QTRY_COMPARE(form_->height(), size.height());
    Wait(50);
    if (size.width() < 640) QVERIFY2(form_->width() < 640, qPrintable(QString::number(form_->width())));
    const struct {
      const char* name;
      QRect designed;
      float TObserver::*field;
    } fields[] = {
        {"LabeledEdit1", {40, 16, 89, 21}, &TObserver::X},  {"LabeledEdit2", {168, 16, 89, 21}, &TObserver::Y},
        {"LabeledEdit3", {296, 16, 89, 21}, &TObserver::Z}, {"LabeledEdit4", {464, 16, 33, 21}, &TObserver::V},
        {"LabeledEdit5", {528, 16, 33, 21}, &TObserver::W}, {"LabeledEdit6", {592, 16, 33, 21}, &TObserver::Q},
    };
    int previousRight = 0;
    for (const auto& field : fields) {
      auto* edit = Part<TLabeledEdit>(*form_, field.name);
      if (size.width() == 921) QCOMPARE(edit->geometry(), field.designed);
      QCOMPARE(edit->EditLabel->geometry().right() + 1 + TLabeledEdit::LabelSpacing, edit->x());
      QVERIFY2(edit->EditLabel->x() > previousRight, field.name);
      previousRight = edit->geometry().right();
      for (QWidget* part : {static_cast<QWidget*>(edit), static_cast<QWidget*>(edit->EditLabel)}) {
        // Nothing of it cut off, by the group box or the window.
        QCOMPARE(part->visibleRegion(), QRegion(part->rect()));
        QVERIFY(form_->rect().contains(QRect(part->mapTo(form_.get(), QPoint(0, 0)), part->size())));
      }
      QVERIFY(Part<QGroupBox>(*form_, "GroupBox3")->rect().contains(edit->geometry()));
      if (field.designed.width() > 33) {
        // The number does not scroll: its end is as far from its start as its width.
        const QString longest = QStringLiteral("-8.88E+088");
        edit->setText(longest);
        edit->setCursorPosition(0);
        edit->repaint();
        auto cursor = [edit] { return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); };
        const int start = cursor();
        edit->end(false);
        edit->repaint();
        QCOMPARE(cursor() - start, edit->fontMetrics().horizontalAdvance(longest));
        QVERIFY(cursor() < edit->width());
      }
      QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
      QTRY_VERIFY2(edit->hasFocus(), field.name);
      edit->selectAll();
      QTest::keyClicks(edit, "12");
      QTest::keyClick(edit, Qt::Key_Return);
      QCOMPARE(form_->Observer().*field.field, 12.0f);
    }
  }

  void anUncaughtErrorIsReportedAndTheProgramGoesOn() {
    auto* failing = new QPushButton("fail", form_.get());
    connect(failing, &QPushButton::clicked,
            [] { throw std::runtime_error("'x' is not a valid floating point value"); });
    failing->show();
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModalOpens([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
      box->accept();
    });
    QTest::mouseClick(failing, Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Сферион"));
    QCOMPARE(text, QStringLiteral("'x' is not a valid floating point value."));
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY(form_->isVisible());
  }
};

SFERION_GUI_TEST_MAIN(WindowTest)
#include "window_test.moc"
