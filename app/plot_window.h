// "Графики": a floating tool window, like the body table, that plots a run against its
// simulated time: the energy error on a logarithmic axis, the change of total momentum with
// the drift of the centre of mass, and the distance between two chosen bodies with its close
// approaches marked.
#pragma once

#include <QDockWidget>
#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <optional>

#include "model/orbit.h"
#include "model/series.h"

class QCategoryAxis;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QGraphicsSimpleTextItem;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QTimer;
class QValueAxis;
class QPushButton;

namespace sferion {

class TPlotWindow : public QDockWidget {
  Q_OBJECT

 public:
  TPlotWindow(QWidget* parent, const QFont& font);

  // The bodies to choose the pair from, by name; keeps the pair where it still exists.
  void SetBodies(const QStringList& names, std::size_t first, std::size_t second);
  // Draws the series anew, at once.
  void Refresh(const TSeries& series);
  // A new sample of the running series, with the pair's orbit as it stands: drawn at once
  // when the charts were drawn at least DrawingInterval() ago, else once that much has
  // passed, with the samples that came meanwhile. A chart's drawing costs the same for one
  // new sample as for several, so the run keeps its speed whatever the samples' rate.
  void Sampled(const TSeries& series, const std::optional<TOsculatingOrbit>& orbit);
  // The sample held back, drawn now: the run has stopped, and nothing should wait.
  void DrawHeldSample();
  int DrawingInterval() const { return drawingInterval_; }  // ms
  void SetDrawingInterval(int ms) { drawingInterval_ = ms; }
  // The osculating orbit of the pair's second body about the first, under the two lists;
  // nothing for a body and itself or a pair that is not there.
  void ShowOrbit(const std::optional<TOsculatingOrbit>& orbit);

  // The pair chosen in the two lists.
  std::function<void(std::size_t first, std::size_t second)> OnPairChosen;
  // Export: the file dialog answers with a path, or nothing when cancelled.
  std::function<std::optional<QString>(const QString& filter)> ExportDialog;
  std::function<void(const QString& path)> OnExportCsv;

  QImage Picture();  // the three plots as shown
  QComboBox* FirstBody;
  QComboBox* SecondBody;
  // The distance axis from zero, as it was before it fitted the distance; off, it shows the
  // wobble of a nearly circular orbit.
  QCheckBox* FromZero;
  QLabel* PairOrbit;  // a, e, i and the period of the pair's orbit, as the run stands
  QPushButton* PictureButton;
  QPushButton* CsvButton;
  QLineSeries* EnergyLine;
  QLineSeries* MomentumLine;
  QLineSeries* DriftLine;
  QLineSeries* DistanceLine;
  // The lines hold each value divided by its axis's scale (see ScaleOf): Qt's value axes lose
  // their ticks for values far from 1, so the plotted numbers stay near it and the axes'
  // labels, written here, give the true values.
  double ScaleOf(const QLineSeries* line) const;
  QScatterSeries* Approaches;  // every close approach, marked
  // Time and distance of those approaches whose labels fit whole in the plot, apart from
  // each other: the deepest first.
  QList<QGraphicsSimpleTextItem*> ApproachLabels;

  void Retranslate();

 protected:
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QChartView* AddChart(QWidget* parent, QChart* chart);
  void ExportPicture();
  // As many value ticks as the chart's height leaves room for, labels apart.
  int ValueTicksOf(const QChart* chart) const;
  // Puts the labels of the approaches where they fit, again whenever the plot area moves.
  void PlaceApproachLabels();

  QWidget* plots_;
  QChart* energy_;
  QChart* conservation_;
  QChart* distance_;
  QCategoryAxis* energyTime_;
  QValueAxis* energyAxis_;  // decades: the line holds log₁₀|ΔE/E₀|
  QCategoryAxis* conservationTime_;
  QCategoryAxis* momentumAxis_;
  QCategoryAxis* driftAxis_;
  QCategoryAxis* distanceTime_;
  QCategoryAxis* distanceAxis_;
  double momentumScale_ = 1, driftScale_ = 1, distanceScale_ = 1;
  struct TApproachLabel {
    QPointF At;  // as plotted
    QString Text;
  };
  std::vector<TApproachLabel> approachLabels_;  // the deepest first
  QString timeUnit_;
  bool filling_ = false;
  const TSeries* shown_ = nullptr;  // drawn again when the charts change size
  std::optional<TOsculatingOrbit> orbit_;
  int drawingInterval_ = 500;
  QElapsedTimer drawn_;  // since the charts were last drawn
  QTimer* held_;         // runs while a sample waits to be drawn
  const TSeries* heldSeries_ = nullptr;
  std::optional<TOsculatingOrbit> heldOrbit_;
};

}  // namespace sferion
