// What the view shows a person beyond the bare spheres, in a real window: bodies too small
// for a pixel drawn a few pixels across on request, names that neither overprint one
// another nor sink into the sphere they are written on, the readout on a panel of its own,
// a hint in a view with nothing to show yet, and a picture of the view that holds what the
// screen shows.
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSlider>
#include <QtTest>
#include <algorithm>
#include <cstring>

#include "app/application.h"
#include "app/view_overlay.h"
#include "model/angles.h"
#include "model/body_name.h"
#include "model/colour.h"
#include "model/orbit.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/window_support.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"
#include "view/depth_holding.h"
#include "view/orbit_curves.h"
#include "view/velocity_arrows.h"
#include "view/view_fitting.h"

using namespace sferion;

namespace {

TAstrel Coloured(TColor color, T3DPoint p, float r, float m = 0) {
  TAstrel body = MakeBody(m, p, {}, r);
  body.Color = color;
  return body;
}

// The smallest rectangle holding every pixel that is not black.
QRect LitBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) box |= QRect(x, y, 1, 1);
  return box;
}

// The view's action on `key`, as the context menu lists it.
QAction* ActionOnKey(const TForm1& form, Qt::Key key) {
  for (QAction* action : Part<QMenu>(form, "ViewMenu")->actions())
    if (action->shortcut() == QKeySequence(key)) return action;
  return nullptr;
}

// What the screen shows of the view, once the window has drawn its latest state: the frame
// with everything written over it.
QImage OnScreen(TForm1& form) {
  const int before = Part<TDrawingSurface>(form, "Panel4")->FramesDrawn();
  Part<TDrawingSurface>(form, "Panel4")->update();
  if (!QTest::qWaitFor([&] { return Part<TDrawingSurface>(form, "Panel4")->FramesDrawn() > before; })) return {};
  QCoreApplication::processEvents();
  const QRect view(Part<TDrawingSurface>(form, "Panel4")->mapTo(&form, QPoint(0, 0)),
                   Part<TDrawingSurface>(form, "Panel4")->size());
  return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(view);
}

// How many pixels of two pictures of one size differ by more than the rounding of the
// screen's composition (a unit in a channel, where a name's edge lies over a trail).
int PixelsApart(const QImage& a, const QImage& b) {
  int apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      apart +=
          std::abs(p.red() - q.red()) > 1 || std::abs(p.green() - q.green()) > 1 || std::abs(p.blue() - q.blue()) > 1;
    }
  return apart;
}

TAstrel Named(const char* name, TColor color, float m, T3DPoint p, float r) {
  TAstrel body = Coloured(color, p, r, m);
  body.Name = EncodeName(name);
  return body;
}

}  // namespace

class ViewLookTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  void Commit(const TAstrels& bodies, const TObserver& observer) { CommitBodies(*form_, bodies, observer); }
  void Press(Qt::Key key) {
    QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), key);
  }

 private slots:
  void init() {
    QSettings().clear();
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() {
    form_.reset();
    dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage("ru");
  }

  // A body far below a pixel is drawn three pixels across where the camera puts it, and
  // goes back to nothing when the option is off again.
  void pOnDrawsATinyBodyThreePixelsAcross_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("depth");
    QTest::addColumn<float>("fieldOfView");
    QTest::newRow("ahead") << 0.0f << 1e9f << 30.0f;
    QTest::newRow("ahead, a wide view") << 0.0f << 1e9f << 90.0f;
    QTest::newRow("nearer, a narrow view") << 0.0f << 1e6f << 5.0f;
    QTest::newRow("off to the side") << 3e8f << 1e9f << 30.0f;
  }
  void pOnDrawsATinyBodyThreePixelsAcross() {
    QFETCH(float, x);
    QFETCH(float, depth);
    QFETCH(float, fieldOfView);
    Commit({Coloured(0xFFFFFF, {x, 0, -depth}, 1e-3f)}, TObserver{0, 0, 0, fieldOfView, 0, 0});
    QCOMPARE(NonBlackPixels(ViewPixels(*form_)), 0);

    Press(Qt::Key_P);
    const QRect box = LitBox(ViewPixels(*form_));
    QVERIFY2(box.width() >= 3 && box.height() >= 3 && box.width() <= 5 && box.height() <= 5,
             qPrintable(QString("%1×%2").arg(box.width()).arg(box.height())));
    // Where the projection puts the centre.
    const QSize size = Part<TDrawingSurface>(*form_, "Panel4")->size();
    const double f = 1 / std::tan(Radians(fieldOfView) / 2);
    const QPointF centre((f * size.height() / size.width() * x / depth + 1) / 2 * size.width(), size.height() / 2.0);
    QVERIFY2(
        std::abs(QRectF(box).center().x() - centre.x()) <= 1 && std::abs(QRectF(box).center().y() - centre.y()) <= 1,
        qPrintable(QString("at %1, %2").arg(QRectF(box).center().x()).arg(QRectF(box).center().y())));

    Press(Qt::Key_P);
    QCOMPARE(NonBlackPixels(ViewPixels(*form_)), 0);
  }

  // A body that covers more already is drawn exactly as without the option.
  void pLeavesALargeBodyAsItWas() {
    Commit({Coloured(0x0000FF, {0, 0, -100}, 10), Coloured(0x00FF00, {30, 5, -300}, 2)}, TObserver{});
    const QImage plain = ViewPixels(*form_);
    QVERIFY(NonBlackPixels(plain) > 1000);
    Press(Qt::Key_P);
    QVERIFY(Part<QAction>(*form_, "LeastSizeAction")->isChecked());
    QCOMPARE(ViewPixels(*form_), plain);
  }

  // Bodies that crowd one spot get their names on different sides, the heavier body's
  // right of it, and a name with no room left is not written.
  void namesDoNotOverprint_data() {
    QTest::addColumn<TAstrels>("bodies");
    QTest::addColumn<QStringList>("written");  // in the bodies' order
    QTest::addColumn<QString>("heaviest");
    // 2e12 m ahead, a pixel spans about 1.1e9 m.
    QTest::newRow("the Earth and the Moon at one pixel")
        << TAstrels{Named("Луна", 0xC8C8C8, 7.342e22f, {3.844e8f, 0, -2e12f}, 1),
                    Named("Земля", 0xFF8246, 5.9722e24f, {0, 0, -2e12f}, 1)}
        << QStringList{"Луна", "Земля"} << "Земля";
    QTest::newRow("the Sun and Mercury three pixels apart")
        << TAstrels{Named("Солнце", 0x50DCFF, 1.989e30f, {0, 0, -2e12f}, 3e9f),
                    Named("Меркурий", 0x96A0AA, 3.3e23f, {3.3e9f, 1e9f, -2e12f}, 1)}
        << QStringList{"Солнце", "Меркурий"} << "Солнце";
    TAstrels crowd;
    QStringList heaviest;
    for (int k = 1; k <= 12; ++k) {
      const QByteArray name = "Тело " + QByteArray::number(k);
      crowd.push_back(Named(name.constData(), 0xFFFFFF, float(k), {0, 0, -2e12f}, 1));
      if (k > 6) heaviest << QString::fromUtf8(name);
    }
    QTest::newRow("twelve at one spot") << crowd << heaviest << "Тело 12";
  }
  void namesDoNotOverprint() {
    QFETCH(TAstrels, bodies);
    QFETCH(QStringList, written);
    QFETCH(QString, heaviest);
    Commit(bodies, TObserver{});
    Press(Qt::Key_L);
    OnScreen(*form_);
    const std::vector<std::pair<QRectF, QString>> labels = Part<TViewOverlay>(*form_, "Overlay")->WrittenLabels();
    QStringList names;
    for (const auto& [box, text] : labels) names << text;
    QCOMPARE(names, written);
    for (std::size_t a = 0; a < labels.size(); ++a)
      for (std::size_t b = a + 1; b < labels.size(); ++b)
        QVERIFY2(!labels[a].first.intersects(labels[b].first), qPrintable(labels[a].second + " / " + labels[b].second));
    // The heaviest body's name is right of its centre.
    const QPointF centre(Part<TDrawingSurface>(*form_, "Panel4")->width() / 2.0,
                         Part<TDrawingSurface>(*form_, "Panel4")->height() / 2.0);
    const auto first = std::find_if(labels.begin(), labels.end(), [&](const auto& l) { return l.second == heaviest; });
    QVERIFY(first != labels.end() && first->first.left() > centre.x());
  }

  // Every pixel of a name's letters is bordered all round by the outline or by more of the
  // letters: none of its neighbours shows the sphere the name is written over as the
  // sphere is drawn.
  void aNameReadsOnASphereOfAnyColour_data() {
    QTest::addColumn<TColor>("color");
    QTest::newRow("the Sun's yellow") << TColor(0x50DCFF);
    QTest::newRow("white") << TColor(0xFFFFFF);
    QTest::newRow("the Moon's grey") << TColor(0xC8C8C8);
    QTest::newRow("the Earth's blue") << TColor(0xFF8246);
  }
  void aNameReadsOnASphereOfAnyColour() {
    QFETCH(TColor, color);
    // A sphere that fills the view, so that its name is written over it; black first, to
    // find the letters' own pixels.
    Commit({Named("Солнце", 0, 2e30f, {0, 0, -100}, 90)}, TObserver{});
    Press(Qt::Key_H);  // the readout off: the name alone is written
    Press(Qt::Key_L);
    const QImage letters = OnScreen(*form_);
    Commit({Named("Солнце", color, 2e30f, {0, 0, -100}, 90)}, TObserver{});
    const QImage screen = OnScreen(*form_);
    const QImage frame = ViewPixels(*form_);
    QCOMPARE(screen.size(), frame.size());
    QCOMPARE(letters.size(), frame.size());
    // How much of a pixel the letters cover, as seen over the black sphere.
    const auto letter = [&](int x, int y) {
      const QColor pixel = letters.pixelColor(x, y);
      return std::min({pixel.red(), pixel.green(), pixel.blue()});
    };
    int inLetters = 0, bare = 0;
    for (int y = 1; y + 1 < screen.height(); ++y)
      for (int x = 1; x + 1 < screen.width(); ++x) {
        if (letter(x, y) < 200) continue;
        ++inLetters;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            bare += letter(x + dx, y + dy) < 100 && screen.pixel(x + dx, y + dy) == frame.pixel(x + dx, y + dy);
      }
    QVERIFY2(inLetters >= 20, qPrintable(QString::number(inLetters)));
    QCOMPARE(bare, 0);
  }

  // Over a sphere that fills the view, no pixel of the readout's lines, between the letters
  // or beside them, shows the sphere as it is drawn: the panel is behind them all.
  void theReadoutHasAPanelBehindIt_data() {
    QTest::addColumn<TColor>("color");
    QTest::newRow("white") << TColor(0xFFFFFF);
    QTest::newRow("the Sun's yellow") << TColor(0x50DCFF);
  }
  void theReadoutHasAPanelBehindIt() {
    QFETCH(TColor, color);
    Commit({Coloured(color, {0, 0, -100}, 90)}, TObserver{});
    form_->RefreshReadout();
    const QStringList lines = Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines();
    QCOMPARE(lines.size(), 3);
    const QImage screen = OnScreen(*form_);
    const QImage frame = ViewPixels(*form_);
    QCOMPARE(NonBlackPixels(frame), frame.width() * frame.height());
    // Where the lines stand: from 8, 6, a line's height each, as wide as the widest.
    const QFontMetrics metrics(Part<TViewOverlay>(*form_, "Overlay")->font());
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    const QRect written(8, 6, width, lines.size() * metrics.height());
    int bare = 0;
    for (int y = written.top(); y <= written.bottom(); ++y)
      for (int x = written.left(); x <= written.right(); ++x) bare += screen.pixel(x, y) == frame.pixel(x, y);
    QCOMPARE(bare, 0);
    // And the panel ends there: the sphere beyond it is as drawn.
    const QPoint beyond(written.right() + 20, written.bottom() + 20);
    QCOMPARE(screen.pixel(beyond), frame.pixel(beyond));
  }

  // Show all puts the bodies where the readout's panel leaves them in sight: on the solar
  // system every body, radius and all, is in the view and clear of the panel, and Saturn,
  // which the panel used to hide, is named.
  void showAllKeepsTheBodiesClearOfTheReadout() {
    form_->resize(640, 480);
    form_->OpenFromCommandLine(QStringLiteral(SFERION_EXAMPLES "/solar-system.nb"));
    form_->RefreshReadout();
    auto* overlay = Part<TViewOverlay>(*form_, "Overlay");
    // The readout as wide as a desktop's font makes it (the test server's font is small).
    QFont font = overlay->font();
    for (int larger = 0; larger < 30 && overlay->ReadoutPanel().width() < 330; ++larger) {
      font.setPixelSize(QFontInfo(font).pixelSize() + 1);
      overlay->setFont(font);
    }
    QVERIFY(overlay->ReadoutPanel().width() >= 330);
    const QRectF panel = overlay->ReadoutPanel();
    Press(Qt::Key_L);  // names on
    Press(Qt::Key_A);
    const auto* view = Part<TDrawingSurface>(*form_, "Panel4");
    const TAstrels& shown = form_->Session().Shown();
    const ViewProjection projection = FitProjection(shown, form_->Observer(), view->width(), view->height());
    const auto centres = ProjectedCentres(shown, form_->Observer(), projection);
    const QRectF inView(0, 0, view->width(), view->height());
    for (std::size_t k = 0; k < shown.size(); ++k) {
      QVERIFY(centres[k]);
      const double r = shown[k].R * PixelsPerMetre(EyeDepth(shown[k].P, form_->Observer()), projection);
      const QRectF disc((*centres[k])[0] - r, (*centres[k])[1] - r, 2 * r, 2 * r);
      QVERIFY2(inView.contains(disc) && !panel.intersects(disc), qPrintable(QString::number(k)));
    }
    const std::vector<std::string>& names = form_->Session().Names();
    QVERIFY(std::find(names.begin(), names.end(), "Сатурн") != names.end());
    QTRY_VERIFY(std::any_of(overlay->WrittenLabels().begin(), overlay->WrittenLabels().end(),
                            [](const auto& label) { return label.second == QStringLiteral("Сатурн"); }));
  }

  // In a narrow window the warning of a stopped run wraps, keeping its remedy in sight: its
  // lines together are the warning, each within the view, and the last one is written.
  void aWarningWrapsInANarrowWindow() {
    form_->resize(640, 480);
    TAstrels bodies{Coloured(0xFF, {1e9f, 0, 0}, 1e7f, 1e20f), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
    bodies[1].Name = EncodeName("Альфа Центавра");
    bodies[2].Name = EncodeName("Бета Центавра");
    Commit(bodies, TObserver{0, 0, 4e9f, 30, 0, 0});
    Part<QSlider>(*form_, "TrackBar1")->setValue(1);
    QTRY_VERIFY(form_->Session().Run().Meeting().has_value());
    const auto* overlay = Part<TViewOverlay>(*form_, "Overlay");
    QTRY_VERIFY(!overlay->Warning().isEmpty());
    const QFontMetricsF metrics(overlay->font());
    QVERIFY2(metrics.horizontalAdvance(overlay->Warning()) > overlay->width(),  // the case in point
             qPrintable(
                 QStringLiteral("%1 in %2").arg(metrics.horizontalAdvance(overlay->Warning())).arg(overlay->width())));
    const auto lines = overlay->PanelLines();
    const qsizetype readout = overlay->ReadoutLines().size();
    QStringList warning;
    for (std::size_t k = std::size_t(readout); k < lines.size(); ++k) {
      warning << lines[k].first;
      QVERIFY(metrics.horizontalAdvance(lines[k].first) <= overlay->width() - 16);
    }
    QVERIFY(warning.size() > 1);
    QCOMPARE(warning.join(' '), overlay->Warning());
    QVERIFY(overlay->ReadoutPanel().right() <= overlay->width());
    // The last line is on the screen in the warning's red.
    const QImage screen = OnScreen(*form_);
    const int top = 6 + int((lines.size() - 1) * metrics.height());
    int red = 0;
    for (int y = top; y < top + int(metrics.height()); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        const QColor c = screen.pixelColor(x, y);
        red += c.red() > 200 && c.green() < 120 && c.blue() < 120;
      }
    QVERIFY(red > 10);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }

  // The black view at the start says how to begin, until a set is committed; a set
  // committed empty brings it back.
  void anEmptyViewSaysHowToBegin() {
    const QRect middle(Part<TDrawingSurface>(*form_, "Panel4")->width() / 2 - 150,
                       Part<TDrawingSurface>(*form_, "Panel4")->height() / 2 - 20, 300, 40);
    // What is written over the middle of the view; the frame itself is black throughout.
    const auto written = [&] { return NonBlackPixels(OnScreen(*form_).copy(middle)); };
    QCOMPARE(NonBlackPixels(ViewPixels(*form_)), 0);
    QVERIFY(written() > 100);
    QVERIFY2(Part<TViewOverlay>(*form_, "Overlay")->Hint().contains("Ctrl+O"),
             qPrintable(Part<TViewOverlay>(*form_, "Overlay")->Hint()));

    Commit({Coloured(0xFFFFFF, {0, 0, 100}, 1)}, TObserver{});  // behind the observer
    QCOMPARE(NonBlackPixels(ViewPixels(*form_)), 0);
    QCOMPARE(written(), 0);
    QVERIFY(Part<TViewOverlay>(*form_, "Overlay")->Hint().isEmpty());

    Commit({}, TObserver{});
    QVERIFY(written() > 100);
  }

  void theHintIsTranslated() {
    auto* application = dynamic_cast<TApplication*>(QCoreApplication::instance());
    application->SetLanguage("en");
    QTRY_VERIFY(Part<TViewOverlay>(*form_, "Overlay")->Hint().startsWith("Open an .nb file (Ctrl+O)"));
    application->SetLanguage("ru");
    QTRY_VERIFY(Part<TViewOverlay>(*form_, "Overlay")->Hint().startsWith(QStringLiteral("Откройте файл .nb (Ctrl+O)")));
  }

  // Ctrl+Shift+S saves the view as the screen shows it, trails and names included; the
  // readout only when "Снимок с показаниями" is on, and else the view as it shows with the
  // readout hidden.
  void aPictureIsWhatTheScreenShows_data() {
    QTest::addColumn<bool>("readoutShown");
    QTest::addColumn<bool>("withReadout");
    QTest::newRow("no readout") << false << false;
    QTest::newRow("the readout, in the picture too") << true << true;
    QTest::newRow("the readout, not in the picture") << true << false;
  }
  void aPictureIsWhatTheScreenShows() {
    QFETCH(bool, readoutShown);
    QFETCH(bool, withReadout);
    const TemporaryFolder folder("picture");
    const QString path = QString::fromStdString(folder / "view.png");
    form_->SetPictureDialog([&](const QString&) { return std::optional<QString>(path); });
    form_->LoadAndCommit(SFERION_EXAMPLES "/solar-system.nb");
    Press(Qt::Key_T);
    Press(Qt::Key_L);
    if (!readoutShown) Press(Qt::Key_H);
    Part<QAction>(*form_, "PictureReadoutAction")->setChecked(withReadout);
    // A year and a half: trails round the inner planets.
    for (int k = 0; k < 300; ++k) form_->Advance(600, 300);
    QVERIFY(form_->Session().Trails().Bodies() > 0);
    OnScreen(*form_);
    QVERIFY(!Part<TViewOverlay>(*form_, "Overlay")->WrittenLabels().empty());

    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), Part<TDrawingSurface>(*form_, "Panel4")->size());
    if (readoutShown && !withReadout) Press(Qt::Key_H);
    const QImage screen = OnScreen(*form_);
    QCOMPARE(screen.size(), picture.size());
    QCOMPARE(PixelsApart(picture, screen), 0);
  }

  // V draws each body's velocity as an arrow in its colour, O its orbit about its primary in
  // a dim version of it: each changes the view, goes into a saved picture, is remembered, and
  // off again leaves the view as it was to the pixel.
  void arrowsAndOrbitsShowInTheViewAndItsPictures_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::newRow("arrows") << int(Qt::Key_V) << "ArrowsAction" << QStringLiteral("Стрелки скоростей");
    QTest::newRow("orbits") << int(Qt::Key_O) << "OrbitsAction" << QStringLiteral("Орбиты");
  }
  void arrowsAndOrbitsShowInTheViewAndItsPictures() {
    QFETCH(int, key);
    QFETCH(QString, action);
    QFETCH(QString, text);
    const TemporaryFolder folder("guides");
    const QString path = QString::fromStdString(folder / "view.png");
    form_->SetPictureDialog([&](const QString&) { return std::optional<QString>(path); });
    // A sun and a planet on a circle about it, seen from above the plane of the orbit.
    const float speed = float(std::sqrt(double(GravitationalParameter(2e30L, 6e24L)) / 1.5e11));
    TAstrel planet = Coloured(0x00FFFF, {1.5e11f, 0, 0}, 4e9f, 6e24f);
    planet.V = {0, speed, 0};
    Commit({Coloured(0x00FFFF, {0, 0, 0}, 1e10f, 2e30f), planet}, TObserver{0, 0, 7e11f, 30, 0, 0});
    const QImage off = ViewPixels(*form_);
    QAction* toggle = Part<QAction>(*form_, qPrintable(action));
    QCOMPARE(ActionOnKey(*form_, Qt::Key(key)), toggle);
    QCOMPARE(toggle->text(), text);
    QVERIFY(!toggle->isChecked());

    Press(Qt::Key(key));
    QVERIFY(toggle->isChecked());
    const QImage on = ViewPixels(*form_);
    // Lit pixels off both spheres, in the body's hue: the arrow's full colour, or the orbit's
    // dim one.
    int added = 0;
    for (int y = 0; y < on.height(); ++y)
      for (int x = 0; x < on.width(); ++x)
        if (off.pixel(x, y) == qRgb(0, 0, 0) && on.pixel(x, y) != qRgb(0, 0, 0)) {
          const QColor c = on.pixelColor(x, y);
          QVERIFY2(c.blue() == 0 && c.red() == c.green(), qPrintable(c.name()));
          if (key == Qt::Key_O) QVERIFY2(c.green() < 140, qPrintable(c.name()));
          if (key == Qt::Key_V) QCOMPARE(c.green(), 255);
          ++added;
        }
    // The arrow is a fifth of the view's height; the orbit a circle some hundreds across.
    QVERIFY2(added > (key == Qt::Key_V ? on.height() / 5 : 600), qPrintable(QString::number(added)));
    const QString arrowsLine = QStringLiteral("Стрелки: самая длинная — %1 км/с")
                                   .arg(QString::fromStdString(ReadableNumber(speed / 1000, 'f', 1, RussianNumbers)));
    QCOMPARE(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().contains(arrowsLine), key == Qt::Key_V);

    QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), on.size());
    QCOMPARE(PixelsApart(picture, on), 0);

    form_->SaveSettings();
    form_ = std::make_unique<TForm1>();
    form_->RestoreSettings();
    QVERIFY(Part<QAction>(*form_, qPrintable(action))->isChecked());
    QVERIFY(ShowActive(*form_));
    Commit({Coloured(0x00FFFF, {0, 0, 0}, 1e10f, 2e30f), planet}, TObserver{0, 0, 7e11f, 30, 0, 0});
    Press(Qt::Key(key));
    QVERIFY(!Part<QAction>(*form_, qPrintable(action))->isChecked());
    QCOMPARE(ViewPixels(*form_), off);
  }

  // The fit counts the bodies only; with O on, the depth range also holds every orbit, so
  // Neptune's is drawn whole after show all, and seen close to the plane of the orbits. With
  // O and V off the fit is the bodies' alone, to the bit.
  void theOrbitsAndArrowsLieWithinTheDepthRange_data() {
    QTest::addColumn<TObserver>("observer");
    QTest::addColumn<bool>("showAll");
    QTest::newRow("show all") << TObserver{0, 0, 3e11f, 30, 30, 0} << true;
    QTest::newRow("close to the plane") << TObserver{0, 0, 6e12f, 30, 85, 0} << false;
  }
  void theOrbitsAndArrowsLieWithinTheDepthRange() {
    QFETCH(TObserver, observer);
    QFETCH(bool, showAll);
    form_->OpenFromCommandLine(QStringLiteral(SFERION_EXAMPLES "/solar-system.nb"));
    Commit(form_->Session().Committed(), observer);
    if (showAll) Press(Qt::Key_A);
    const auto* view = Part<TDrawingSurface>(*form_, "Panel4");
    const auto bodiesFit = [&] {
      return FitProjection(form_->Session().Shown(), form_->Observer(), view->width(), view->height());
    };
    const auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    QVERIFY(sameBits(form_->LastFit().Near, bodiesFit().Near) && sameBits(form_->LastFit().Far, bodiesFit().Far));
    const QImage bare = ViewPixels(*form_);

    Press(Qt::Key_O);
    Press(Qt::Key_V);
    const ViewProjection fit = form_->LastFit();
    const std::vector<TOrbitCurve> orbits = OrbitCurves(form_->Session().Shown());
    QVERIFY(orbits.size() >= 8);
    const TArrows arrows = VelocityArrows(form_->Session().Shown(), {}, form_->Observer(), fit);
    QVERIFY(!arrows.Arrows.empty());
    // The bodies' fit alone would cut some of the lines: the case is one that needs holding.
    const ViewProjection bodiesOnly = bodiesFit();
    int cut = 0;
    for (const T3DPoint& point : LinePoints(orbits, arrows)) {
      const double depth = EyeDepth(point, form_->Observer());
      QVERIFY2(depth >= fit.Near && depth <= fit.Far,
               qPrintable(QStringLiteral("%1 outside %2 … %3").arg(depth).arg(fit.Near).arg(fit.Far)));
      cut += depth < bodiesOnly.Near || depth > bodiesOnly.Far;
    }
    QVERIFY(cut > 0);
    OnScreen(*form_).save(QStringLiteral("/tmp/orbits_in_depth_%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));

    Press(Qt::Key_O);
    Press(Qt::Key_V);
    QVERIFY(sameBits(form_->LastFit().Near, bodiesFit().Near) && sameBits(form_->LastFit().Far, bodiesFit().Far));
    QCOMPARE(ViewPixels(*form_), bare);
  }

  // A name the crowd put away from beside its body is joined to it by a thin dim line; the
  // name at its home place is not.
  void aNameMovedAwayIsJoinedToItsBody() {
    TAstrels crowd;
    for (int k = 1; k <= 6; ++k) {
      const QByteArray name = "Тело " + QByteArray::number(k);
      crowd.push_back(Named(name.constData(), 0xFFFFFF, float(k), {float(k) * 2e8f, 0, -2e12f}, 1));
    }
    Commit(crowd, TObserver{});
    const QImage without = OnScreen(*form_);
    Press(Qt::Key_L);
    const QImage with = OnScreen(*form_);
    with.save(QStringLiteral("/tmp/leader_lines.png"));
    const TViewOverlay* overlay = Part<TViewOverlay>(*form_, "Overlay");
    const std::vector<std::pair<QRectF, QString>>& written = overlay->WrittenLabels();
    QCOMPARE(written.size(), crowd.size());
    // Six names fit about one spot: all but the heaviest's away from home.
    QCOMPARE(overlay->LeaderLines().size(), crowd.size() - 1);
    int drawn = 0, checked = 0;
    for (const QLineF& line : overlay->LeaderLines()) {
      // Along the line, clear of every name written over it: the line's grey, where without
      // names the sky was black.
      for (double t = 0.1; t <= 0.9; t += 0.1) {
        const QPointF at = line.pointAt(t);
        if (std::any_of(written.begin(), written.end(),
                        [&](const auto& label) { return label.first.adjusted(-1, -1, 1, 1).contains(at); }))
          continue;
        ++checked;
        bool grey = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            const QColor c = with.pixelColor(p);
            grey |= c.red() == c.green() && c.green() == c.blue() && c.red() > 90 && c.red() < 180 &&
                    without.pixel(p) != with.pixel(p);
          }
        drawn += grey;
      }
    }
    QVERIFY2(checked >= 8 && drawn == checked, qPrintable(QStringLiteral("%1 of %2").arg(drawn).arg(checked)));
  }

  // A body too dark to see on black is ringed a little wider than its disc; a bright one is
  // drawn as it always was.
  void aDarkBodyIsRinged_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("ringed");
    QTest::newRow("black") << 0 << true;
    QTest::newRow("pure blue") << int(PackColor(0, 0, 255)) << true;
    QTest::newRow("red") << int(PackColor(255, 0, 0)) << false;
  }
  void aDarkBodyIsRinged() {
    QFETCH(int, colour);
    QFETCH(bool, ringed);
    Commit({Coloured(0xFFFFFF, {0, 0, -100}, 8)}, TObserver{});
    const QRect disc = LitBox(ViewPixels(*form_));
    QVERIFY(disc.width() > 20);
    Commit({Coloured(TColor(colour), {0, 0, -100}, 8)}, TObserver{});
    const QImage seen = ViewPixels(*form_);
    // Lit pixels outside the disc: the ring's, light grey.
    int outside = 0;
    for (int y = 0; y < seen.height(); ++y)
      for (int x = 0; x < seen.width(); ++x)
        if (!disc.adjusted(-1, -1, 1, 1).contains(x, y) && seen.pixel(x, y) != qRgb(0, 0, 0)) {
          QVERIFY2(qGray(seen.pixel(x, y)) > 60, qPrintable(seen.pixelColor(x, y).name()));
          ++outside;
        }
    if (ringed)
      QVERIFY2(outside > disc.width() * 2, qPrintable(QString::number(outside)));
    else
      QCOMPARE(outside, 0);
  }

  // The arrows' scale in the readout, in either language and in m/s for slow bodies.
  void theArrowsScaleIsSaidInBothLanguages() {
    TAstrel slow = Coloured(0xFFFFFF, {0, 0, -10}, 1, 1);
    slow.V = {0, 2.5f, 0};
    Commit({slow}, TObserver{});
    Press(Qt::Key_V);
    const QStringList lines = Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines();
    QVERIFY2(lines.contains(QStringLiteral("Стрелки: самая длинная — 2,5 м/с")), qPrintable(lines.join('|')));
    dynamic_cast<TApplication*>(QCoreApplication::instance())->SetLanguage("en");
    QTRY_VERIFY(Part<TViewOverlay>(*form_, "Overlay")->ReadoutLines().contains("Arrows: longest 2.5 m/s"));
    QCOMPARE(Part<QAction>(*form_, "ArrowsAction")->text(), QString("Velocity arrows"));
    QCOMPARE(Part<QAction>(*form_, "OrbitsAction")->text(), QString("Orbits"));
  }

  void theLeastSizeIsInTheMenuAndRemembered() {
    QAction* least = ActionOnKey(*form_, Qt::Key_P);
    QVERIFY(least);
    QCOMPARE(least->text(), QStringLiteral("Тела не меньше 3 пикселей"));
    QVERIFY(!least->isChecked());
    form_->SaveSettings();
    form_ = std::make_unique<TForm1>();
    form_->RestoreSettings();
    QVERIFY(!ActionOnKey(*form_, Qt::Key_P)->isChecked());

    ActionOnKey(*form_, Qt::Key_P)->trigger();
    form_->SaveSettings();
    form_ = std::make_unique<TForm1>();
    form_->RestoreSettings();
    QVERIFY(ActionOnKey(*form_, Qt::Key_P)->isChecked());
  }
};

SFERION_GUI_TEST_MAIN(ViewLookTest)
#include "view_look_test.moc"
