#include "app/plot_window.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "app/picture_file.h"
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

QCategoryAxis* TextAxis(QChart* chart, Qt::Alignment side) {
  auto* axis = AddAxis<QCategoryAxis>(chart, "%g", side);
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  return axis;
}

void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

// The largest and the smallest of the values, 0 when there is none.
double Largest(const QList<QPointF>& points) {
  double high = 0;
  for (const QPointF& p : points) high = std::max(high, p.y());
  return high;
}
double Smallest(const QList<QPointF>& points) {
  if (points.isEmpty()) return 0;
  double low = points.front().y();
  for (const QPointF& p : points) low = std::min(low, p.y());
  return low;
}

// The axis counts its ticks afresh at every change: the range and the step change together
// while the count is fixed, or an old step over a new range would ask for millions of ticks.
void SetDynamicTicks(QValueAxis* axis, double low, double high, double anchor, double step) {
  if (axis->min() == low && axis->max() == high && axis->tickAnchor() == anchor && axis->tickInterval() == step &&
      axis->tickType() == QValueAxis::TicksDynamic)
    return;
  axis->setTickType(QValueAxis::TicksFixed);
  axis->setRange(low, high);
  axis->setTickAnchor(anchor);
  axis->setTickInterval(step);
  axis->setTickType(QValueAxis::TicksDynamic);
}

// Round ticks from `low` to `high`, each labelled with its true value: the axis holds the
// values divided by `scale`. A chart lays itself out anew at every change of its axes, so
// an axis that shows what it showed is left alone.
void ShowTicks(QCategoryAxis* axis, const TAxisTicks& ticks, double low, double high, double scale,
               const TNumberStyle& numbers) {
  QStringList labels;
  QList<double> at;
  const double slack = ticks.Step * 1e-9;
  for (const double value : TickValues(ticks))
    if (value >= low - slack && value <= high + slack) {
      labels.append(QString::fromStdString(TickLabel(value, ticks.Digits, numbers)));
      at.append(value / scale);
    }
  const double min = low / scale, max = high / scale;
  // The time axis grows at every sample while its round ticks stay: then only its range is
  // set, and the labels are not made again.
  bool sameTicks = axis->categoriesLabels() == labels && axis->startValue() == (at.isEmpty() ? min : at.front());
  for (qsizetype k = 0; sameTicks && k < labels.size(); ++k) sameTicks = axis->endValue(labels[k]) == at[k];
  if (!sameTicks) {
    for (const QString& label : axis->categoriesLabels()) axis->remove(label);
    axis->setStartValue(at.isEmpty() ? min : at.front());
    for (qsizetype k = 0; k < labels.size(); ++k) axis->append(labels[k], at[k]);
  }
  if (axis->min() != min || axis->max() != max) axis->setRange(min, max);
}

// At most two points a pixel column apart for a line `pixels` wide over `span` of x: each
// column keeps its lowest and its highest, in their order, so that the line looks the same
// and is drawn in a time that does not grow with the history.
QList<QPointF> Thinned(const QList<QPointF>& points, double span, double pixels) {
  if (points.size() <= 4 * pixels || !(span > 0) || !(pixels >= 1)) return points;
  QList<QPointF> thinned;
  const double perColumn = pixels / span;
  for (qsizetype k = 0; k < points.size();) {
    const long long column = std::llround(points[k].x() * perColumn);
    qsizetype low = k, high = k, end = k;
    for (; end < points.size() && std::llround(points[end].x() * perColumn) == column; ++end) {
      if (points[end].y() < points[low].y()) low = end;
      if (points[end].y() > points[high].y()) high = end;
    }
    thinned.append(points[std::min(low, high)]);
    if (low != high) thinned.append(points[std::max(low, high)]);
    k = end;
  }
  return thinned;
}

// The plotted values: each divided by `scale`.
QList<QPointF> Scaled(QList<QPointF> points, double scale) {
  for (QPointF& p : points) p.setY(p.y() / scale);
  return points;
}

constexpr int TimeTicks = 5;

}  // namespace

TPlotWindow::TPlotWindow(QWidget* parent, const QFont& font) : QDockWidget(parent), held_(new QTimer(this)) {
  held_->setSingleShot(true);
  connect(held_, &QTimer::timeout, this, [this] { DrawHeldSample(); });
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
  energyTime_ = TextAxis(energy_, Qt::AlignBottom);
  energyAxis_ = AddAxis<QValueAxis>(energy_, "1e%.0f", Qt::AlignLeft);
  EnergyLine = new QLineSeries;
  Attach(energy_, EnergyLine, energyTime_, energyAxis_);
  plots->addWidget(AddChart(plots_, energy_));

  conservation_ = new QChart;
  conservationTime_ = TextAxis(conservation_, Qt::AlignBottom);
  momentumAxis_ = TextAxis(conservation_, Qt::AlignLeft);
  driftAxis_ = TextAxis(conservation_, Qt::AlignRight);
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
  FromZero = new QCheckBox(plots_);
  FromZero->setObjectName("FromZero");
  pair->addWidget(FromZero);
  plots->addLayout(pair);
  PairOrbit = new QLabel(plots_);
  PairOrbit->setObjectName("PairOrbit");
  PairOrbit->setTextInteractionFlags(Qt::TextSelectableByMouse);
  plots->addWidget(PairOrbit);
  distance_ = new QChart;
  distanceTime_ = TextAxis(distance_, Qt::AlignBottom);
  distanceAxis_ = TextAxis(distance_, Qt::AlignLeft);
  DistanceLine = new QLineSeries;
  Approaches = new QScatterSeries;
  Approaches->setMarkerSize(8);
  Attach(distance_, DistanceLine, distanceTime_, distanceAxis_);
  Attach(distance_, Approaches, distanceTime_, distanceAxis_);
  plots->addWidget(AddChart(plots_, distance_));
  connect(distance_, &QChart::plotAreaChanged, this, [this] { PlaceApproachLabels(); });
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
  connect(FromZero, &QCheckBox::toggled, this, [this] {
    if (shown_) Refresh(*shown_);
  });
  connect(PictureButton, &QPushButton::clicked, this, [this] { ExportPicture(); });
  connect(CsvButton, &QPushButton::clicked, this, [this] {
    if (!ExportDialog || !OnExportCsv) return;
    if (const std::optional<QString> path = ExportDialog(tr("Таблица CSV (*.csv)"))) OnExportCsv(*path);
  });
  Retranslate();
}

void TPlotWindow::Sampled(const TSeries& series, const std::optional<TOsculatingOrbit>& orbit) {
  heldSeries_ = &series;
  heldOrbit_ = orbit;
  const qint64 since = drawn_.isValid() ? drawn_.elapsed() : drawingInterval_;
  if (since >= drawingInterval_)
    DrawHeldSample();
  else if (!held_->isActive())
    held_->start(int(drawingInterval_ - since));
}

void TPlotWindow::DrawHeldSample() {
  if (!heldSeries_) return;
  const TSeries& series = *heldSeries_;
  const std::optional<TOsculatingOrbit> orbit = heldOrbit_;
  Refresh(series);
  ShowOrbit(orbit);
}

void TPlotWindow::hideEvent(QHideEvent* event) {
  held_->stop();  // drawn afresh when the window opens again
  heldSeries_ = nullptr;
  QDockWidget::hideEvent(event);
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
  FromZero->setText(tr("от нуля"));
  PictureButton->setText(tr("Снимок PNG…"));
  CsvButton->setText(tr("Таблица CSV…"));
  for (QCategoryAxis* axis : {energyTime_, conservationTime_, distanceTime_})
    axis->setTitleText(tr("t, %1").arg(tr(timeUnit_.isEmpty() ? "с" : timeUnit_.toUtf8().constData())));
  PairOrbit->setToolTip(
      tr("Оскулирующая орбита второго тела вокруг первого: большая полуось, эксцентриситет, "
         "наклонение к плоскости z = 0 и период"));
  ShowOrbit(orbit_);
}

void TPlotWindow::ShowOrbit(const std::optional<TOsculatingOrbit>& orbit) {
  orbit_ = orbit;
  auto number = [&](long double value, char format, int digits) {
    return QString::fromStdString(ReadableNumber(value, format, digits, InterfaceNumbers()));
  };
  QString text;
  if (orbit && !std::isnan(orbit->Elements.Eccentricity)) {
    const TOrbitalElements& elements = orbit->Elements;
    if (elements.Eccentricity < 1 && std::isfinite(orbit->Period)) {
      const TimeUnit unit = UnitFor(double(orbit->Period));
      const QString period = number(orbit->Period / unit.Seconds, 'g', 4);
      // Years agree with their number ("1,881 года"); the other units are short for any.
      const QString word = unit.Seconds > 86400 ? tr("год|года|лет") : tr(unit.Name);
      text = tr("Орбита: a = %1 м, e = %2, i = %3°, T = %4 %5")
                 .arg(number(elements.SemiMajorAxis, 'e', 3), number(elements.Eccentricity, 'f', 3),
                      number(elements.Inclination * 180 / M_PI, 'f', 1), period,
                      QString::fromUtf8(WordAfterNumber(period.toStdString(), word.toStdString(), InterfaceNumbers())));
    } else {
      text = tr("Орбита: не замкнута, e = %1 ≥ 1").arg(number(elements.Eccentricity, 'f', 3));
    }
  }
  PairOrbit->setText(text);
}

void TPlotWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    Retranslate();
    if (shown_) Refresh(*shown_);  // the approaches' labels, in the language's units
  }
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

double TPlotWindow::ScaleOf(const QLineSeries* line) const {
  return line == MomentumLine   ? momentumScale_
         : line == DriftLine    ? driftScale_
         : line == DistanceLine ? distanceScale_
                                : 1;
}

void TPlotWindow::Refresh(const TSeries& series) {
  shown_ = &series;
  // Whatever was held back is in this drawing.
  held_->stop();
  heldSeries_ = nullptr;
  drawn_.start();
  const TNumberStyle& numbers = InterfaceNumbers();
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
  // Every change of an axis's range places each point of the lines attached to it anew,
  // and the chart outlines each line again for its shape, whose cost grows with its points:
  // emptied first, the lines are placed once, with the axes as they end up.
  for (QXYSeries* line :
       std::initializer_list<QXYSeries*>{EnergyLine, MomentumLine, DriftLine, DistanceLine, Approaches})
    line->clear();
  // The time axis ends where the run stands, its ticks at round times.
  const double end = samples.empty() ? 0 : samples.back().Time / unit.Seconds;
  const TAxisTicks time = RoundTicks(0, end, TimeTicks);
  for (QCategoryAxis* axis : {energyTime_, conservationTime_, distanceTime_})
    ShowTicks(axis, time, 0, end > 0 ? end : time.High, 1, numbers);
  const TDecades decades =
      energy.isEmpty() ? TDecades{} : DecadeTicks(energyLow, energyHigh, ValueTicksOf(energy_) + 1);
  SetDynamicTicks(energyAxis_, decades.First, decades.Last, decades.First, decades.Every);
  energyAxis_->setMinorTickCount(decades.Every - 1);  // a line at every decade
  // The momentum and the drift are sizes: their axes start at zero.
  const int conservationTicks = ValueTicksOf(conservation_);
  const TAxisTicks momentumTicks = RoundTicks(0, Largest(momentum), conservationTicks);
  momentumScale_ = momentumTicks.Step;
  ShowTicks(momentumAxis_, momentumTicks, momentumTicks.Low, momentumTicks.High, momentumScale_, numbers);
  const TAxisTicks driftTicks = RoundTicks(0, Largest(drift), conservationTicks);
  driftScale_ = driftTicks.Step;
  ShowTicks(driftAxis_, driftTicks, driftTicks.Low, driftTicks.High, driftScale_, numbers);
  // The distance axis fits the distance, so that a nearly circular orbit shows its wobble,
  // unless it is asked to start at zero or the distance does not change.
  const double nearest = Smallest(distance), farthest = Largest(distance);
  const bool fitted = !FromZero->isChecked() && farthest - nearest > farthest * 1e-12;
  const TAxisTicks distanceTicks = RoundTicks(fitted ? nearest : 0, farthest, ValueTicksOf(distance_));
  distanceScale_ = distanceTicks.Step;
  ShowTicks(distanceAxis_, distanceTicks, distanceTicks.Low, distanceTicks.High, distanceScale_, numbers);

  // The lines, at most a few points a pixel: a history of thousands of samples costs the
  // drawing no more than one as wide as the plot.
  const double width = std::max(1.0, energy_->plotArea().width());
  EnergyLine->replace(Thinned(energy, end, width));
  MomentumLine->replace(Scaled(Thinned(momentum, end, width), momentumScale_));
  DriftLine->replace(Scaled(Thinned(drift, end, width), driftScale_));
  DistanceLine->replace(Scaled(Thinned(distance, end, width), distanceScale_));

  // Each approach marked; labelled with its time and distance to three and four digits, the
  // deepest first.
  QList<QPointF> approaches;
  approachLabels_.clear();
  const QString format =
      tr("@xPoint %1, @yPoint м").arg(tr(timeUnit_.isEmpty() ? "с" : timeUnit_.toUtf8().constData()));
  for (const TApproach& approach : series.Approaches()) {
    const QPointF at(approach.Time / unit.Seconds, approach.Distance / distanceScale_);
    approaches.append(at);
    QString text = format;
    text.replace("@xPoint", QString::fromStdString(TickLabel(at.x(), 3, numbers)))
        .replace("@yPoint", QString::fromStdString(TickLabel(approach.Distance, 4, numbers)));
    approachLabels_.push_back({at, text});
  }
  Approaches->replace(approaches);
  std::stable_sort(approachLabels_.begin(), approachLabels_.end(),
                   [](const TApproachLabel& a, const TApproachLabel& b) { return a.At.y() < b.At.y(); });
  PlaceApproachLabels();
}

void TPlotWindow::PlaceApproachLabels() {
  const QRectF area = distance_->plotArea();
  QList<QRectF> taken;
  qsizetype used = 0;
  for (const TApproachLabel& label : approachLabels_) {
    // Above the mark where it has room, else below it; whole in the plot area, apart from
    // the labels placed already, or not at all.
    const QPointF mark = distance_->mapToPosition(label.At, Approaches);
    const QSizeF size = QFontMetricsF(font()).size(0, label.Text) + QSizeF(4, 0);
    QRectF place(QPointF(mark.x() - size.width() / 2, mark.y() - 6 - size.height()), size);
    if (place.top() < area.top()) place.moveTop(mark.y() + 6);
    if (place.left() < area.left()) place.moveLeft(area.left());
    if (place.right() > area.right()) place.moveRight(area.right());
    if (!area.contains(place) ||
        std::any_of(taken.begin(), taken.end(), [&](const QRectF& other) { return other.intersects(place); }))
      continue;
    taken.append(place);
    if (used == ApproachLabels.size()) {
      auto* text = new QGraphicsSimpleTextItem(distance_);
      text->setFont(font());
      text->setBrush(distanceAxis_->labelsBrush());
      ApproachLabels.append(text);
    }
    QGraphicsSimpleTextItem* text = ApproachLabels[used++];
    text->setText(label.Text);
    text->setPos(place.topLeft() + QPointF(2, 0));
  }
  while (ApproachLabels.size() > used) delete ApproachLabels.takeLast();
}

QImage TPlotWindow::Picture() { return plots_->grab().toImage(); }

void TPlotWindow::ExportPicture() {
  if (!ExportDialog) return;
  const QImage picture = Picture();
  if (const std::optional<QString> path = ExportDialog(tr("Изображение PNG (*.png)"))) SavePicture(picture, *path);
}

}  // namespace sferion
