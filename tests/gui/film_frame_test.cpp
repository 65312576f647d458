// A film's frame, drawn without a window, is the window's own picture of its view: the same
// spheres, the same names in the same places, for the same file at the same size.
#include <QAction>
#include <QtTest>

#include "app/form_parts.h"
#include "app/unit1.h"
#include "tests/gui/gui_test_main.h"
#include "tests/temporary_folder.h"
#include "tools/view_film.h"
#include "view/drawing_surface.h"

using namespace sferion;

namespace {

int NonBlack(const QImage& image) {
  int lit = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
  return lit;
}

int Differing(const QImage& a, const QImage& b, int tolerance) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      differing += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                   std::abs(qBlue(p) - qBlue(q)) > tolerance;
    }
  return differing;
}

}  // namespace

class FilmFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void theFilmsFrameIsTheWindowsPictureOfItsView_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<bool>("arrows");
    QTest::newRow("solar system with names") << "solar-system.nb" << true << false;
    QTest::newRow("figure eight with arrows") << "figure-eight.nb" << false << true;
    QTest::newRow("earth and moon with names and arrows") << "earth-moon.nb" << true << true;
  }
  void theFilmsFrameIsTheWindowsPictureOfItsView() {
    QFETCH(QString, example);
    QFETCH(bool, labels);
    QFETCH(bool, arrows);
    TemporaryFolder folder("film-frame");
    const QString path = QString::fromStdString(folder / "view.png");
    TForm1 form;
    form.SetPictureDialog([&](const QString&) { return std::optional<QString>(path); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.LoadAndCommit(QStringLiteral(SFERION_EXAMPLES "/") + example);
    FormPart<QAction>(form, "LabelsAction")->setChecked(labels);
    FormPart<QAction>(form, "ArrowsAction")->setChecked(arrows);
    FormPart<QAction>(form, "PictureAction")->trigger();
    const QImage window = QImage(path).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!window.isNull());

    // A thread has one OpenGL context current at a time: the window's goes first.
    FormPart<TDrawingSurface>(form, "Panel4")->doneCurrent();
    std::optional<TViewFrames> frames;
    try {
      frames.emplace(window.width(), window.height(), TViewLayers{false, labels, arrows, false, {}});
    } catch (const std::exception& error) {
      QFAIL(error.what());
    }
    const QImage film = frames->Draw(form.Session()).copy();
    QCOMPARE(film.size(), window.size());
    QVERIFY(NonBlack(film) > 20);
    // Pixel for pixel, but for rounding in the antialiased edges of the names.
    const int differing = Differing(film, window, 8);
    QVERIFY2(differing <= film.width() * film.height() / 1000, qPrintable(QString::number(differing)));
    if (labels) {
      // The names are there: without them the frame differs from the window's far more.
      TViewFrames bare(window.width(), window.height(), TViewLayers{false, false, arrows, false, {}});
      QVERIFY(Differing(bare.Draw(form.Session()), window, 8) > differing + 200);
    }
  }
};

SFERION_GUI_TEST_MAIN(FilmFrameTest)
#include "film_frame_test.moc"
