// The plot window in a real window: opened with G, sampled a few times a second whatever the
// speed, cleared by Home, stopped where bodies meet, and exported.
#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QPushButton>
#include <QSlider>
#include <QValueAxis>
#include <QtTest>
#include <cmath>
#include <fstream>
#include <functional>
#include <ranges>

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
    QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::Key_G);
    QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
    for (int k = 0; k < 6; ++k) QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::Key_Plus);  // ×100
    QCOMPARE(form_->Session().StepsPerRepaint(), 100);
    QElapsedTimer clock;
    clock.start();
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    Wait(1500);  // the rate is per second of wall time
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    const double seconds = clock.elapsed() / 1000.0;
    const std::size_t samples = form_->Session().Series().Samples().size();
    QVERIFY2(samples >= 3 && samples <= 2 + seconds * 4,
             qPrintable(QString("%1 samples in %2 s").arg(samples).arg(seconds)));
    QVERIFY(form_->Session().Run().Steps() > 20 * samples);  // far more steps than samples
    QCOMPARE(Part<TPlotWindow>(*form_, "Plots")->DistanceLine->count(), int(samples));
    QVERIFY(Part<TPlotWindow>(*form_, "Plots")->EnergyLine->count() > 0);

    // A body and itself: the distance starts again at 0, the energy history stays.
    Part<TPlotWindow>(*form_, "Plots")->SecondBody->setCurrentIndex(0);
    QCOMPARE(form_->Session().Series().Second(), std::size_t(0));
    QVERIFY(form_->Session().Series().Samples().size() >= samples);
    QCOMPARE(form_->Session().Series().Samples().back().Step, form_->Session().Run().Steps());
    QCOMPARE(form_->Session().Series().Samples().back().Distance, 0.0);
    QCOMPARE(Part<TPlotWindow>(*form_, "Plots")->DistanceLine->count(), 1);
    QVERIFY(Part<TPlotWindow>(*form_, "Plots")->EnergyLine->count() > 1);

    QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::Key_Home);
    QCOMPARE(form_->Session().Series().Samples().size(), std::size_t(1));
    QCOMPARE(form_->Session().Series().Samples()[0].Step, 0ull);
    QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::Key_G);
    QVERIFY(!Part<TPlotWindow>(*form_, "Plots")->isVisible());
  }

  // Whenever the run starts afresh, or a load into the table forgets its samples, the open
  // plot window shows that at once: none of the old samples stays drawn.
  void thePlotsForgetTheSamplesWhenTheRunStartsAfresh_data() {
    QTest::addColumn<std::function<void(TForm1&)>>("afresh");
    const QString example = QStringLiteral(SFERION_EXAMPLES "/earth-moon.nb");
    QTest::newRow("a file opened") << std::function<void(TForm1&)>([example](TForm1& form) {
      form.SetOpenDialog([example](const QString&) { return std::optional<QString>(example); });
      QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    });
    QTest::newRow("Home") << std::function<void(TForm1&)>(
        [](TForm1& form) { QTest::keyClick(Part<TDrawingSurface>(form, "Panel4"), Qt::Key_Home); });
    QTest::newRow("the table's OK") << std::function<void(TForm1&)>([](TForm1& form) {
      form.Button1Click();
      QTest::mouseClick(Part<QPushButton>(form, "BitBtn5"), Qt::LeftButton);
    });
    QTest::newRow("a load into the table") << std::function<void(TForm1&)>([example](TForm1& form) {
      form.Button1Click();
      form.SetOpenDialog([example](const QString&) { return std::optional<QString>(example); });
      QTest::mouseClick(Part<QPushButton>(form, "BitBtn1"), Qt::LeftButton);
    });
  }
  void thePlotsForgetTheSamplesWhenTheRunStartsAfresh() {
    QFETCH(std::function<void(TForm1&)>, afresh);
    CommitExample("binary-star.nb");
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY(Part<TPlotWindow>(*form_, "Plots")->DistanceLine->count() >= 3);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, QPoint(5, 5));
    afresh(*form_);
    QVERIFY(form_->Session().Series().Samples().size() <= 1);
    QCOMPARE(Part<TPlotWindow>(*form_, "Plots")->DistanceLine->count(),
             int(form_->Session().Series().Samples().size()));
    QVERIFY(Part<TPlotWindow>(*form_, "Plots")->EnergyLine->count() <= 1);
  }

  void bodiesThatMeetEndThePlotWithoutABox() {
    TAstrels bodies{MakeBody(1e20f, {1e9f, 0, 0}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5})};
    CommitBodies(*form_, bodies);  // as OK leaves them
    QVERIFY(Part<QSlider>(*form_, "TrackBar1")->isEnabled());
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    const QStringList boxes = ErrorBoxesOf([&] {
      Part<QSlider>(*form_, "TrackBar1")->setValue(1);
      QTRY_VERIFY(form_->Session().Series().Stopped());
    });
    QVERIFY(boxes.isEmpty());
    QCOMPARE(form_->Session().Series().Samples().size(), std::size_t(1));  // step 0 only
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
  }

  void theSamplesAndThePictureAreExported() {
    CommitExample("earth-moon.nb");
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY(form_->Session().Series().Samples().size() >= 3);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
    QString answer;
    Part<TPlotWindow>(*form_, "Plots")->ExportDialog = [&](const QString&) -> std::optional<QString> { return answer; };
    answer = QString::fromStdString(*folder_ / "series.csv");
    QTest::mouseClick(Part<TPlotWindow>(*form_, "Plots")->CsvButton, Qt::LeftButton);
    std::ifstream csv(answer.toStdString());
    const std::string text(std::istreambuf_iterator<char>(csv), {});
    QCOMPARE(text, SeriesCsv(form_->Session().Series().Samples(), "Земля – Луна"));
    QVERIFY(text.starts_with("step,time_s,energy_error,momentum_change,centre_drift_m,distance_m (Земля – Луна)\n"));

    answer = QString::fromStdString(*folder_ / "plots.png");
    QTest::mouseClick(Part<TPlotWindow>(*form_, "Plots")->PictureButton, Qt::LeftButton);
    const QImage picture(answer);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() > 300 && picture.height() > 300);
  }

  // The axes of a run that spans fifteen decades of energy error: round steps, sizes from
  // zero, and time to where the run stands.
  void theAxesHaveRoundTicks() {
    CommitExample("cluster-254.nb");
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
    for (int k = 0; k < 6; ++k) form_->ChangeSpeed(+1);
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY_WITH_TIMEOUT(form_->Session().Series().Samples().size() >= 4, 20000);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    Part<TPlotWindow>(*form_, "Plots")->Refresh(form_->Session().Series());
    auto round = [](double step) {
      const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
      return std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9;
    };
    const double end = form_->Session().Series().Samples().back().Time;
    for (QChart* chart :
         Part<TPlotWindow>(*form_, "Plots")->findChildren<QChartView*>() | std::views::transform(&QChartView::chart)) {
      for (QAbstractAxis* abstract : chart->axes()) {
        auto* axis = qobject_cast<QValueAxis*>(abstract);
        QVERIFY(axis);
        QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
        const bool energy = axis->labelFormat() == "1e%.0f";
        QVERIFY2(energy || round(axis->tickInterval()), qPrintable(QString::number(axis->tickInterval())));
        QVERIFY(std::fmod(axis->min(), axis->tickInterval()) == 0);
        if (axis->orientation() == Qt::Horizontal) {
          QCOMPARE(axis->min(), 0.0);
          QVERIFY(axis->max() > 0 && axis->max() <= end);  // in days here, the run in seconds
        } else if (!energy) {
          QCOMPARE(axis->min(), 0.0);
          QVERIFY(std::fmod(axis->max(), axis->tickInterval()) == 0);
        }
      }
    }
  }

  // The first opening puts the window whole on the screen, and it cannot be made so small
  // that its lists cover a chart or its labels shrink to dots.
  void theWindowOpensOnTheScreenAndKeepsItsPartsApart() {
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(Part<TPlotWindow>(*form_, "Plots")));
    const QRect available = form_->screen()->availableGeometry();
    QVERIFY2(available.contains(Part<TPlotWindow>(*form_, "Plots")->frameGeometry()),
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(Part<TPlotWindow>(*form_, "Plots")->x())
                            .arg(Part<TPlotWindow>(*form_, "Plots")->y())
                            .arg(Part<TPlotWindow>(*form_, "Plots")->width())
                            .arg(Part<TPlotWindow>(*form_, "Plots")->height())));
    Part<TPlotWindow>(*form_, "Plots")->resize(120, 120);
    QTRY_VERIFY(Part<TPlotWindow>(*form_, "Plots")->width() > 120);
    const QRect list(
        Part<TPlotWindow>(*form_, "Plots")->FirstBody->mapTo(Part<TPlotWindow>(*form_, "Plots"), QPoint(0, 0)),
        Part<TPlotWindow>(*form_, "Plots")->FirstBody->size());
    for (QChartView* chart : Part<TPlotWindow>(*form_, "Plots")->findChildren<QChartView*>()) {
      const QRect drawn(chart->mapTo(Part<TPlotWindow>(*form_, "Plots"), QPoint(0, 0)), chart->size());
      QVERIFY(!drawn.intersects(list));
      // Room for five time labels and a legend of two entries side by side, and for two
      // value ticks with their labels apart.
      QTRY_VERIFY2(chart->chart()->plotArea().width() >= 300,
                   qPrintable(QString::number(chart->chart()->plotArea().width())));
      QVERIFY2(chart->chart()->plotArea().height() >= 55,
               qPrintable(QString::number(chart->chart()->plotArea().height())));
    }
  }
};

SFERION_GUI_TEST_MAIN(PlotsTest)
#include "plots_test.moc"
