// The plot window in a real window: opened with G, sampled a few times a second whatever the
// speed, cleared by Home, stopped where bodies meet, and exported.
#include <QAction>
#include <QComboBox>
#include <QLineSeries>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <fstream>

#include "app/plot_window.h"
#include "data/series_csv.h"
#include "model/body_name.h"
#include "tests/gui/gui_test_main.h"
#include "tests/gui/table_support.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

class PlotsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;
  std::optional<TemporaryFolder> folder_;

  void CommitExample(const char* name) { form_->LoadAndCommit(QStringLiteral(SFERION_EXAMPLES "/") + name); }

 private slots:
  void init() {
    folder_.emplace("plots");
    form_ = std::make_unique<TForm1>();
    QVERIFY(ShowActive(*form_));
  }
  void cleanup() {
    form_.reset();
    folder_.reset();
  }

  void gOpensThePlotsWhichSampleAFewTimesASecondAtAnySpeed() {
    CommitExample("binary-star.nb");
    QTest::mouseClick(form_->Panel4, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(form_->Panel4, Qt::Key_G);
    QVERIFY(QTest::qWaitForWindowExposed(form_->Plots));
    for (int k = 0; k < 6; ++k) QTest::keyClick(form_->Panel4, Qt::Key_Plus);  // ×100
    QCOMPARE(form_->Session.StepsPerRepaint(), 100);
    QElapsedTimer clock;
    clock.start();
    form_->TrackBar1->setValue(100);
    Wait(1500);  // the rate is per second of wall time
    form_->TrackBar1->setValue(0);
    const double seconds = clock.elapsed() / 1000.0;
    const std::size_t samples = form_->Session.Series().Samples().size();
    QVERIFY2(samples >= 3 && samples <= 2 + seconds * 4,
             qPrintable(QString("%1 samples in %2 s").arg(samples).arg(seconds)));
    QVERIFY(form_->Session.Run().Steps() > 20 * samples);  // far more steps than samples
    QCOMPARE(form_->Plots->DistanceLine->count(), int(samples));
    QVERIFY(form_->Plots->EnergyLine->count() > 0);

    // A body and itself: the distance starts again at 0, the energy history stays.
    form_->Plots->SecondBody->setCurrentIndex(0);
    QCOMPARE(form_->Session.Series().Second(), std::size_t(0));
    QVERIFY(form_->Session.Series().Samples().size() >= samples);
    QCOMPARE(form_->Session.Series().Samples().back().Step, form_->Session.Run().Steps());
    QCOMPARE(form_->Session.Series().Samples().back().Distance, 0.0);
    QCOMPARE(form_->Plots->DistanceLine->count(), 1);
    QVERIFY(form_->Plots->EnergyLine->count() > 1);

    QTest::keyClick(form_->Panel4, Qt::Key_Home);
    QCOMPARE(form_->Session.Series().Samples().size(), std::size_t(1));
    QCOMPARE(form_->Session.Series().Samples()[0].Step, 0ull);
    QTest::keyClick(form_->Panel4, Qt::Key_G);
    QVERIFY(!form_->Plots->isVisible());
  }

  void bodiesThatMeetEndThePlotWithoutABox() {
    TAstrels bodies{MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
    form_->AfterBodiesChanged(form_->Session.Commit(bodies));  // as OK leaves them
    form_->TrackBar1->setEnabled(true);
    form_->PlotsAction->setChecked(true);
    const QStringList boxes = ErrorBoxesOf([&] {
      form_->TrackBar1->setValue(1);
      QTRY_VERIFY(form_->Session.Series().Stopped());
    });
    QVERIFY(boxes.isEmpty());
    QCOMPARE(form_->Session.Series().Samples().size(), std::size_t(1));  // step 0 only
    form_->TrackBar1->setValue(0);
  }

  void theSamplesAndThePictureAreExported() {
    CommitExample("earth-moon.nb");
    form_->TrackBar1->setValue(100);
    QTRY_VERIFY(form_->Session.Series().Samples().size() >= 3);
    form_->TrackBar1->setValue(0);
    form_->PlotsAction->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(form_->Plots));
    QString answer;
    form_->Plots->ExportDialog = [&](const QString&) -> std::optional<QString> { return answer; };
    answer = QString::fromStdString(*folder_ / "series.csv");
    QTest::mouseClick(form_->Plots->CsvButton, Qt::LeftButton);
    std::ifstream csv(answer.toStdString());
    const std::string text(std::istreambuf_iterator<char>(csv), {});
    QCOMPARE(text, SeriesCsv(form_->Session.Series().Samples()));
    QVERIFY(text.starts_with(SeriesCsvHeader));

    answer = QString::fromStdString(*folder_ / "plots.png");
    QTest::mouseClick(form_->Plots->PictureButton, Qt::LeftButton);
    const QImage picture(answer);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() > 300 && picture.height() > 300);
  }
};

SFERION_GUI_TEST_MAIN(PlotsTest)
#include "plots_test.moc"
