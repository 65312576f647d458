#include "app/plot_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "data/axis_ticks.h"

namespace sferion {

namespace {

struct TimeUnit {
  double Seconds;
  const char* Name;
};
// The largest unit in which the run's time is at least 2.
TimeUnit UnitFor(double seconds) {
  static const TimeUnit Units[] = {{365.25 * 86400, QT_TRANSLATE_NOOP("sferion::TPlotWindow", "лет")},
                                   {86400, QT_TRANSLATE_NOOP("sferion::TPlotWindow", "сут")},
                                   {3600, QT_TRANSLATE_NOOP("sferion::TPlotWindow", "ч")},
                                   {60, QT_TRANSLATE_NOOP("sferion::TPlotWindow", "мин")}};
  for (const TimeUnit& unit : Units)
    if (seconds >= 2 * unit.Seconds) return unit;
  return {1, QT_TRANSLATE_NOOP("sferion::TPlotWindow", "с")};
}

template <typename Axis>
Axis* AddAxis(QChart* chart, const char* labels, Qt::Alignment side) {
  auto* axis = new Axis;
  axis->setLabelFormat(labels);
  chart->addAxis(axis, side);
  return axis;
}

QValueAxis* TimeAxis(QChart* chart) { return AddAxis<QValueAxis>(chart, "%.3g", Qt::AlignBottom); }

void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

// The largest of the values, 0 when there is none.
double Largest(const QList<QPointF>& points) {
  double high = 0;
  for (const QPointF& p : points) high = std::max(high, p.y());
  return high;
}

// The axis counts its ticks afresh at every change: the range and the step change together
// while the count is fixed, or an old step over a new range would ask for millions of ticks.
void SetDynamicTicks(QValueAxis* axis, double low, double high, double anchor, double step) {
  axis->setTickType(QValueAxis::TicksFixed);
  axis->setRange(low, high);
  axis->setTickAnchor(anchor);
  axis->setTickInterval(step);
  axis->setTickType(QValueAxis::TicksDynamic);
}

// Round ticks at whole steps from the axis's low end, labelled with the digits they need.
void ApplyTicks(QValueAxis* axis, const TAxisTicks& ticks, double high) {
  SetDynamicTicks(axis, ticks.Low, high, ticks.Low, ticks.Step);
  axis->setLabelFormat(QStringLiteral("%.%1g").arg(ticks.Digits));
}

constexpr int TimeTicks = 5;

}  // namespace

TPlotWindow::TPlotWindow(QWidget* parent, const QFont& font) : QDockWidget(parent) {
  setObjectName("PlotWindow");
  setFont(font);
  setAllowedAreas(Qt::NoDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
  setFloating(true);
  hide();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(4, 4, 4, 4);
  plots_ = new QWidget(content);
  auto* plots = new QVBoxLayout(plots_);
  plots->setContentsMargins(0, 0, 0, 0);
  // Close together, so that the pair's orbit under its lists costs the charts no room.
  plots->setSpacing(2);

  energy_ = new QChart;
  energyTime_ = TimeAxis(energy_);
  energyAxis_ = AddAxis<QValueAxis>(energy_, "1e%.0f", Qt::AlignLeft);
  EnergyLine = new QLineSeries;
  Attach(energy_, EnergyLine, energyTime_, energyAxis_);
  plots->addWidget(AddChart(plots_, energy_));

  conservation_ = new QChart;
  conservationTime_ = TimeAxis(conservation_);
  momentumAxis_ = AddAxis<QValueAxis>(conservation_, "%.2g", Qt::AlignLeft);
  driftAxis_ = AddAxis<QValueAxis>(conservation_, "%.2g", Qt::AlignRight);
  driftAxis_->setGridLineVisible(false);  // its ticks need not meet the momentum's
  MomentumLine = new QLineSeries;
  DriftLine = new QLineSeries;
  Attach(conservation_, MomentumLine, conservationTime_, momentumAxis_);
  Attach(conservation_, DriftLine, conservationTime_, driftAxis_);
  plots->addWidget(AddChart(plots_, conservation_));

  auto* pair = new QHBoxLayout;
  FirstBody = new QComboBox(plots_);
  SecondBody = new QComboBox(plots_);
  FirstBody->setObjectName("FirstBody");
  SecondBody->setObjectName("SecondBody");
  pair->addWidget(FirstBody, 1);
  pair->addWidget(SecondBody, 1);
  plots->addLayout(pair);
  PairOrbit = new QLabel(plots_);
  PairOrbit->setObjectName("PairOrbit");
  PairOrbit->setTextInteractionFlags(Qt::TextSelectableByMouse);
  plots->addWidget(PairOrbit);
  distance_ = new QChart;
  distanceTime_ = TimeAxis(distance_);
  distanceAxis_ = AddAxis<QValueAxis>(distance_, "%.3g", Qt::AlignLeft);
  DistanceLine = new QLineSeries;
  Approaches = new QScatterSeries;
  Approaches->setMarkerSize(8);
  ApproachLabels = new QScatterSeries;
  ApproachLabels->setMarkerSize(0);
  ApproachLabels->setPointLabelsVisible(true);
  ApproachLabels->setPointLabelsClipping(true);  // the distance axis leaves room above its line
  Attach(distance_, DistanceLine, distanceTime_, distanceAxis_);
  Attach(distance_, Approaches, distanceTime_, distanceAxis_);
  Attach(distance_, ApproachLabels, distanceTime_, distanceAxis_);
  plots->addWidget(AddChart(plots_, distance_));
  for (QLegendMarker* marker : distance_->legend()->markers(ApproachLabels)) marker->setVisible(false);
  column->addWidget(plots_, 1);

  auto* buttons = new QHBoxLayout;
  PictureButton = new QPushButton(content);
  CsvButton = new QPushButton(content);
  buttons->addStretch(1);
  buttons->addWidget(PictureButton);
  buttons->addWidget(CsvButton);
  column->addLayout(buttons);
  setWidget(content);
  // Wide enough for each chart's labels and legend, tall enough for the three charts.
  setMinimumSize(content->minimumSizeHint().expandedTo(QSize(440, 0)));

  auto chosen = [this] {
    if (!filling_ && OnPairChosen)
      OnPairChosen(static_cast<std::size_t>(std::max(0, FirstBody->currentIndex())),
                   static_cast<std::size_t>(std::max(0, SecondBody->currentIndex())));
  };
  connect(FirstBody, &QComboBox::currentIndexChanged, this, chosen);
  connect(SecondBody, &QComboBox::currentIndexChanged, this, chosen);
  connect(PictureButton, &QPushButton::clicked, this, [this] { ExportPicture(); });
  connect(CsvButton, &QPushButton::clicked, this, [this] {
    if (!ExportDialog || !OnExportCsv) return;
    if (const std::optional<QString> path = ExportDialog(tr("Таблица CSV (*.csv)"))) OnExportCsv(*path);
  });
  Retranslate();
}

QChartView* TPlotWindow::AddChart(QWidget* parent, QChart* chart) {
  // The window's small font throughout, so that labels fit a chart of modest height.
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setTitleFont(font());
  chart->legend()->setFont(font());
  chart->legend()->setVisible(chart->series().size() > 1);
  for (QAbstractAxis* axis : chart->axes()) {
    axis->setLabelsFont(font());
    axis->setTitleFont(font());
  }
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(180);  // a plot area of a few ticks under a title and a legend
  return view;
}

void TPlotWindow::Retranslate() {
  setWindowTitle(tr("Графики"));
  energy_->setTitle(tr("Ошибка энергии |ΔE/E₀|"));
  conservation_->setTitle(tr("Импульс и центр масс"));
  MomentumLine->setName(tr("|Δp| / Σm|v₀|"));
  DriftLine->setName(tr("смещение центра масс, м"));
  EnergyLine->setName(tr("|ΔE/E₀|"));
  distance_->setTitle(tr("Расстояние между телами, м"));
  DistanceLine->setName(tr("расстояние"));
  Approaches->setName(tr("сближения"));
  ApproachLabels->setName(QString());
  PictureButton->setText(tr("Снимок PNG…"));
  CsvButton->setText(tr("Таблица CSV…"));
  for (QValueAxis* axis : {energyTime_, conservationTime_, distanceTime_})
    axis->setTitleText(tr("t, %1").arg(tr(timeUnit_.isEmpty() ? "с" : timeUnit_.toUtf8().constData())));
  PairOrbit->setToolTip(
      tr("Оскулирующая орбита второго тела вокруг первого: большая полуось, эксцентриситет, "
         "наклонение к плоскости z = 0 и период"));
  ShowOrbit(orbit_);
}

void TPlotWindow::ShowOrbit(const std::optional<TOsculatingOrbit>& orbit) {
  orbit_ = orbit;
  const QString separator = QLocale().decimalPoint();
  auto number = [&](long double value, char format, int digits) {
    return QString::number(double(value), format, digits).replace('.', separator);
  };
  QString text;
  if (orbit && !std::isnan(orbit->Elements.Eccentricity)) {
    const TOrbitalElements& elements = orbit->Elements;
    if (elements.Eccentricity < 1 && std::isfinite(orbit->Period)) {
      const TimeUnit unit = UnitFor(double(orbit->Period));
      text = tr("Орбита: a = %1 м, e = %2, i = %3°, T = %4 %5")
                 .arg(number(elements.SemiMajorAxis, 'e', 3), number(elements.Eccentricity, 'f', 3),
                      number(elements.Inclination * 180 / M_PI, 'f', 1), number(orbit->Period / unit.Seconds, 'g', 4),
                      tr(unit.Name));
    } else {
      text = tr("Орбита: не замкнута, e = %1 ≥ 1").arg(number(elements.Eccentricity, 'f', 3));
    }
  }
  PairOrbit->setText(text);
}

void TPlotWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QDockWidget::changeEvent(event);
}

void TPlotWindow::SetBodies(const QStringList& names, std::size_t first, std::size_t second) {
  filling_ = true;
  for (QComboBox* list : {FirstBody, SecondBody}) {
    list->clear();
    list->addItems(names);
  }
  FirstBody->setCurrentIndex(first < std::size_t(names.size()) ? int(first) : -1);
  SecondBody->setCurrentIndex(second < std::size_t(names.size()) ? int(second) : -1);
  filling_ = false;
}

int TPlotWindow::ValueTicksOf(const QChart* chart) const {
  const double height = chart->plotArea().height();
  const int room = static_cast<int>(height / (2.2 * QFontMetrics(font()).height()));
  return height > 0 ? std::clamp(room, 2, 6) : 4;
}

void TPlotWindow::resizeEvent(QResizeEvent* event) {
  QDockWidget::resizeEvent(event);
  if (shown_) Refresh(*shown_);
}

void TPlotWindow::Refresh(const TSeries& series) {
  shown_ = &series;
  const std::vector<TSample>& samples = series.Samples();
  const TimeUnit unit = UnitFor(samples.empty() ? 0 : samples.back().Time);
  if (timeUnit_ != unit.Name) {
    timeUnit_ = unit.Name;
    Retranslate();
  }
  QList<QPointF> energy, momentum, drift, distance;
  double energyLow = HUGE_VAL, energyHigh = 0;
  for (const TSample& sample : samples) {
    const double t = sample.Time / unit.Seconds;
    if (sample.EnergyError > 0 && std::isfinite(sample.EnergyError)) {
      energy.append({t, std::log10(sample.EnergyError)});
      energyLow = std::min(energyLow, sample.EnergyError);
      energyHigh = std::max(energyHigh, sample.EnergyError);
    }
    if (std::isfinite(sample.MomentumChange)) momentum.append({t, sample.MomentumChange});
    if (std::isfinite(sample.CentreDrift)) drift.append({t, sample.CentreDrift});
    if (!std::isnan(sample.Distance)) distance.append({t, sample.Distance});
  }
  QList<QPointF> approaches;
  // Marked with their time and distance, to three and four digits: the rounding moves a
  // mark by less than a pixel.
  auto rounded = [](double value, int digits) { return QString::number(value, 'g', digits).toDouble(); };
  for (const TApproach& approach : series.Approaches())
    approaches.append({rounded(approach.Time / unit.Seconds, 3), rounded(approach.Distance, 4)});
  EnergyLine->replace(energy);
  MomentumLine->replace(momentum);
  DriftLine->replace(drift);
  DistanceLine->replace(distance);
  Approaches->replace(approaches);
  const QString labelFormat =
      tr("@xPoint %1, @yPoint м").arg(tr(timeUnit_.isEmpty() ? "с" : timeUnit_.toUtf8().constData()));
  ApproachLabels->setPointLabelsFormat(labelFormat);
  // The time axis ends where the run stands, its ticks at round times.
  const double end = samples.empty() ? 0 : samples.back().Time / unit.Seconds;
  const TAxisTicks time = RoundTicks(0, end, TimeTicks);
  for (QValueAxis* axis : {energyTime_, conservationTime_, distanceTime_})
    ApplyTicks(axis, time, end > 0 ? end : time.High);
  // The deepest approaches are labelled first, the others where their labels do not meet.
  const double labelWidth = QFontMetrics(font()).horizontalAdvance(labelFormat) * 1.1;
  const double pixelsPerUnit = distance_->plotArea().width() / distanceTime_->max();
  QList<QPointF> byDepth = approaches, labelled;
  std::sort(byDepth.begin(), byDepth.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
  for (const QPointF& approach : byDepth)
    if (std::all_of(labelled.begin(), labelled.end(), [&](const QPointF& other) {
          return std::fabs(other.x() - approach.x()) * pixelsPerUnit >= labelWidth;
        }))
      labelled.append(approach);
  ApproachLabels->replace(labelled);
  const TDecades decades =
      energy.isEmpty() ? TDecades{} : DecadeTicks(energyLow, energyHigh, ValueTicksOf(energy_) + 1);
  SetDynamicTicks(energyAxis_, decades.First, decades.Last, decades.First, decades.Every);
  energyAxis_->setMinorTickCount(decades.Every - 1);  // a line at every decade
  // The other quantities are sizes: their axes start at zero.
  const int conservationTicks = ValueTicksOf(conservation_);
  const TAxisTicks momentumTicks = RoundTicks(0, Largest(momentum), conservationTicks);
  ApplyTicks(momentumAxis_, momentumTicks, momentumTicks.High);
  const TAxisTicks driftTicks = RoundTicks(0, Largest(drift), conservationTicks);
  ApplyTicks(driftAxis_, driftTicks, driftTicks.High);
  // Room above the line for the close approaches' labels.
  const TAxisTicks distanceTicks = RoundTicks(0, Largest(distance) * 1.15, ValueTicksOf(distance_));
  ApplyTicks(distanceAxis_, distanceTicks, distanceTicks.High);
}

QImage TPlotWindow::Picture() { return plots_->grab().toImage(); }

void TPlotWindow::ExportPicture() {
  if (!ExportDialog) return;
  const QImage picture = Picture();
  if (const std::optional<QString> path = ExportDialog(tr("Изображение PNG (*.png)")))
    if (!picture.save(*path, "PNG")) throw std::runtime_error("File access denied");
}

}  // namespace sferion
