// The plot window in a real window: opened with G, sampled a few times a second whatever the
// speed, cleared by Home, stopped where bodies meet, and exported.
#include <QAction>
#include <QCategoryAxis>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QScopeGuard>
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

  // A drawing of the charts costs as much for one new sample as for several, and a run that
  // draws them at every sample goes slower: while the run goes, the samples that come within
  // the drawing interval are held and drawn together; a run that stops shows them at once.
  void aRunningSeriesIsDrawnAtTheIntervalAndWhollyWhenItStops_data() {
    QTest::addColumn<std::function<void(TForm1&)>>("stop");
    QTest::addColumn<std::function<void(TForm1&)>>("go");
    QTest::newRow("the slider") << std::function<void(TForm1&)>([](TForm1& form) {
      Part<QSlider>(form, "TrackBar1")->setValue(0);
    }) << std::function<void(TForm1&)>([](TForm1& form) { Part<QSlider>(form, "TrackBar1")->setValue(100); });
    auto space = [](TForm1& form) { QTest::keyClick(Part<TDrawingSurface>(form, "Panel4"), Qt::Key_Space); };
    QTest::newRow("Space") << std::function<void(TForm1&)>(space) << std::function<void(TForm1&)>(space);
  }
  void aRunningSeriesIsDrawnAtTheIntervalAndWhollyWhenItStops() {
    QFETCH(std::function<void(TForm1&)>, stop);
    QFETCH(std::function<void(TForm1&)>, go);
    CommitExample("binary-star.nb");
    QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, QPoint(5, 5));
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    auto* plots = Part<TPlotWindow>(*form_, "Plots");
    QVERIFY(QTest::qWaitForWindowExposed(plots));
    QCOMPARE(plots->DistanceLine->count(), 1);  // step 0, drawn as the window opened
    const int interval = plots->DrawingInterval();
    QVERIFY(interval > 0 && interval <= 500);  // the last sample shown within half a second
    plots->SetDrawingInterval(60 * 1000);      // longer than the test: no drawing falls due
    int drawings = 0;
    QObject counting;
    connect(plots->DistanceLine, &QXYSeries::pointsReplaced, &counting, [&] { ++drawings; });
    Part<QSlider>(*form_, "TrackBar1")->setValue(100);
    QTRY_VERIFY(form_->Session().Series().Samples().size() >= 4);
    QCOMPARE(drawings, 0);
    QCOMPARE(plots->DistanceLine->count(), 1);
    stop(*form_);
    QVERIFY(!form_->Session().Running());
    QCOMPARE(drawings, 1);  // every sample held, in one drawing
    QCOMPARE(plots->DistanceLine->count(), int(form_->Session().Series().Samples().size()));

    // Going on, the samples are drawn as the run goes, at the interval.
    plots->SetDrawingInterval(interval);
    go(*form_);
    QVERIFY(form_->Session().Running());
    const std::size_t stoppedAt = form_->Session().Series().Samples().size();
    QTRY_VERIFY(drawings >= 3 && plots->DistanceLine->count() > int(stoppedAt) + 1);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    QCOMPARE(plots->DistanceLine->count(), int(form_->Session().Series().Samples().size()));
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
    Part<TPlotWindow>(*form_, "Plots")->FromZero->setChecked(true);
    for (QChart* chart :
         Part<TPlotWindow>(*form_, "Plots")->findChildren<QChartView*>() | std::views::transform(&QChartView::chart)) {
      for (QAbstractAxis* abstract : chart->axes()) {
        if (auto* energy = qobject_cast<QValueAxis*>(abstract); energy && !qobject_cast<QCategoryAxis*>(abstract)) {
          QCOMPARE(energy->labelFormat(), QString("1e%.0f"));
          QCOMPARE(energy->tickType(), QValueAxis::TicksDynamic);
          QVERIFY(std::fmod(energy->min(), energy->tickInterval()) == 0);
          continue;
        }
        // The others are written here: their labels, true values, at whole round steps.
        auto* axis = qobject_cast<QCategoryAxis*>(abstract);
        QVERIFY(axis);
        const QStringList labels = axis->categoriesLabels();
        QVERIFY(labels.size() >= 2);
        std::vector<double> values;
        for (const QString& label : labels)
          values.push_back(QString(label).remove(QChar(0x202F)).replace(',', '.').toDouble());
        const double step = values[1] - values[0];
        QVERIFY2(round(step), qPrintable(labels.join(' ')));
        for (std::size_t k = 0; k < values.size(); ++k) {
          QVERIFY2(std::fabs(values[k] / step - std::round(values[k] / step)) < 1e-6, qPrintable(labels.join(' ')));
          QVERIFY(k == 0 || std::fabs(values[k] - values[k - 1] - step) <= step * 1e-6);
        }
        QCOMPARE(values.front(), 0.0);  // sizes and time from zero
        if (axis->orientation() == Qt::Horizontal) {
          QCOMPARE(axis->min(), 0.0);
          QVERIFY(axis->max() > 0 && axis->max() <= end);  // in days here, the run in seconds
          QVERIFY(values.back() <= axis->max() * (1 + 1e-9));
        } else {
          QCOMPARE(axis->min(), 0.0);
          QCOMPARE(axis->max(), axis->endValue(labels.back()));  // ends on a tick
        }
      }
    }
  }

  // A change of momentum far below 1e-15, as the solar system shows in its first steps in
  // extended precision: the axis reads its true values, not 0.25 and 0.75, with the decimal
  // sign of the interface's language whatever the system's locale, as do the others.
  void theAxesReadTrueValuesAtAnyMagnitude_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia);
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
  }
  void theAxesReadTrueValuesAtAnyMagnitude() {
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    CommitExample("solar-system.nb");
    QTest::mouseClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::LeftButton, {}, QPoint(5, 5));
    if (!Part<QAction>(*form_, "PrecisionAction")->isChecked())
      QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::Key_E);
    QVERIFY(Part<QAction>(*form_, "PrecisionAction")->isChecked());
    Part<QSlider>(*form_, "TrackBar1")->setValue(1);
    QTRY_VERIFY(form_->Session().Series().Samples().size() >= 2);
    Part<QSlider>(*form_, "TrackBar1")->setValue(0);
    QTest::keyClick(Part<TDrawingSurface>(*form_, "Panel4"), Qt::Key_G);
    auto* plots = Part<TPlotWindow>(*form_, "Plots");
    QVERIFY(QTest::qWaitForWindowExposed(plots));
    const double change = form_->Session().Series().Samples().back().MomentumChange;
    QVERIFY2(change > 0 && change < 1e-15, qPrintable(QString::number(change)));  // the case in point
    const QString separator = ",";  // the Russian interface's, under either locale
    const QString other = ".";
    bool fraction = false;
    for (QLineSeries* line : {plots->MomentumLine, plots->DriftLine, plots->DistanceLine})
      for (QAbstractAxis* abstract : line->attachedAxes()) {
        auto* axis = qobject_cast<QCategoryAxis*>(abstract);
        QVERIFY(axis);
        const double scale = abstract->orientation() == Qt::Vertical ? plots->ScaleOf(line) : 1;
        double top = 0;
        for (const QString& label : axis->categoriesLabels()) {
          QVERIFY2(!label.contains(other), qPrintable(label));
          fraction = fraction || label.contains(separator);
          bool number = false;
          const double value = QString(label).remove(QChar(0x202F)).replace(separator, ".").toDouble(&number);
          QVERIFY2(number, qPrintable(label));
          QVERIFY2(std::fabs(value - axis->endValue(label) * scale) <= std::fabs(value) * 1e-9,
                   qPrintable(QString("%1 at %2").arg(label).arg(axis->endValue(label) * scale)));
          top = std::max(top, value);
        }
        if (line == plots->MomentumLine && abstract->orientation() == Qt::Vertical)
          QVERIFY2(top >= change && top < 10 * change, qPrintable(axis->categoriesLabels().join(" / ")));
      }
    QVERIFY(fraction);
  }

  // A planet about a star on an orbit of a day or so, sampled 600 times over some 26 orbits:
  // nearly circular, the distance axis fits the wobble and no dip is a close approach; on an
  // eccentric orbit every perihelion is marked, and as many labelled as fit whole in the
  // plot, apart from each other. "From zero" gives back the axis from 0.
  void theDistancePlotFitsAndMarksOnlyRealApproaches_data() {
    QTest::addColumn<double>("eccentricity");
    QTest::addColumn<bool>("approaches");
    QTest::newRow("nearly circular") << 0.02 << false;
    QTest::newRow("eccentric") << 0.6 << true;
  }
  void theDistancePlotFitsAndMarksOnlyRealApproaches() {
    QFETCH(double, eccentricity);
    QFETCH(bool, approaches);
    const double mu = 6.67e-11 * 2e30, a = 2.5e9, r = a * (1 - eccentricity);
    const float v = float(std::sqrt(mu * (2 / r - 1 / a)));
    CommitBodies(*form_,
                 {MakeBody(2e30f, {0, 0, 0}, {0, 0, 0}, 1e8f), MakeBody(1e20f, {float(r), 0, 0}, {0, v, 0}, 1e6f)});
    Part<QAction>(*form_, "PlotsAction")->setChecked(true);
    auto* plots = Part<TPlotWindow>(*form_, "Plots");
    QVERIFY(QTest::qWaitForWindowExposed(plots));
    for (int k = 0; k < 600; ++k) form_->Advance(60, 50);
    QApplication::processEvents();
    const std::vector<TSample>& samples = form_->Session().Series().Samples();
    QVERIFY(samples.size() >= 600);
    double nearest = HUGE_VAL, farthest = 0;
    for (const TSample& sample : samples) {
      nearest = std::min(nearest, sample.Distance);
      farthest = std::max(farthest, sample.Distance);
    }
    auto* axis = qobject_cast<QCategoryAxis*>(plots->DistanceLine->attachedAxes().back());
    QVERIFY(axis && axis->orientation() == Qt::Vertical);
    const double scale = plots->ScaleOf(plots->DistanceLine);
    QVERIFY(axis->min() * scale <= nearest && axis->max() * scale >= farthest);
    // Fitted: from the round step at or below the nearest (the scale is the step).
    QVERIFY2(axis->min() * scale > nearest - scale, qPrintable(axis->categoriesLabels().join(" / ")));
    if (!approaches)
      QVERIFY2((axis->max() - axis->min()) * scale < 0.5 * farthest, qPrintable(axis->categoriesLabels().join(" / ")));

    if (approaches) {
      QVERIFY2(plots->Approaches->count() >= 20, qPrintable(QString::number(plots->Approaches->count())));
      QVERIFY(!plots->ApproachLabels.isEmpty());
      QVERIFY(plots->ApproachLabels.size() < plots->Approaches->count());  // 26 do not fit
      auto* chart = plots->DistanceLine->chart();
      QList<QRectF> placed;
      for (QGraphicsSimpleTextItem* label : plots->ApproachLabels) {
        QVERIFY(label->isVisible() && label->text().endsWith(QString::fromUtf8(" м")));
        const QRectF drawn = label->mapRectToItem(chart, label->boundingRect());
        QVERIFY2(chart->plotArea().contains(drawn), qPrintable(label->text()));  // whole
        for (const QRectF& other : placed) QVERIFY2(!other.intersects(drawn), qPrintable(label->text()));
        placed.append(drawn);
      }
    } else {
      QCOMPARE(plots->Approaches->count(), 0);
      QVERIFY(plots->ApproachLabels.isEmpty());
    }

    QTest::mouseClick(plots->FromZero, Qt::LeftButton);
    QVERIFY(plots->FromZero->isChecked());
    QCOMPARE(axis->min(), 0.0);
    QVERIFY(axis->max() * plots->ScaleOf(plots->DistanceLine) >= farthest);
    QCOMPARE(axis->categoriesLabels().front(), QString("0"));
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
