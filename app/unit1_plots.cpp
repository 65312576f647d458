// The plot window: sampling the run a few times a second of wall time, whatever the speed,
// and drawing the samples while the window is open.
#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

#include "app/plot_window.h"
#include "app/unit1.h"
#include "data/file_replacement.h"
#include "data/series_csv.h"
#include "model/body_name.h"

using namespace sferion;

namespace {

constexpr int SampleIntervalMs = 250;

}  // namespace

void TForm1::BuildPlotControls() {
  Plots = new TPlotWindow(this, font());
  PlotsAction = AddViewAction(Qt::Key_G, nullptr);
  PlotsAction->setCheckable(true);
  connect(PlotsAction, &QAction::toggled, this, [this](bool shown) {
    if (!shown) return Plots->hide();
    if (!plotsPlaced_) {
      // Beside the main window the first time, where the view stays in sight.
      const QPoint beside = frameGeometry().topRight() + QPoint(8, 0);
      const QPoint at = QGuiApplication::screenAt(beside + QPoint(100, 100)) ? beside : frameGeometry().topLeft();
      Plots->setGeometry(QRect(at, QSize(560, 640)));
      plotsPlaced_ = true;
    }
    Plots->show();
    Plots->raise();
    Plots->Refresh(Series);
  });
  connect(Plots, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    if (!shown && Plots->isHidden()) PlotsAction->setChecked(false);
  });
  Plots->OnPairChosen = [this](std::size_t first, std::size_t second) {
    Series.SetPair(first, second);
    Series.Offer(Astrels, Run.Steps(), static_cast<double>(Run.Time()));
    Plots->Refresh(Series);
  };
  Plots->ExportDialog = [this](const QString& filter) -> std::optional<QString> {
    const QString path = QFileDialog::getSaveFileName(Plots, QString(), LastPlotFile, filter);
    if (path.isEmpty()) return std::nullopt;
    LastPlotFile = path;
    return path;
  };
  Plots->OnExportCsv = [this](const QString& path) {
    const std::string text = SeriesCsv(Series.Samples());
    TFileReplacement file(path.toStdString());
    file.Write(text.data(), text.size());
    file.Commit();
  };
  sampleClock_.start();
}

// A new start: a commit, Home. The pair stays where the bodies still have it.
void TForm1::StartSeries() {
  Series.Start(Astrels);
  if (Series.First() >= Astrels.size() || Series.Second() >= Astrels.size())
    Series.SetPair(0, Astrels.size() > 1 ? 1 : 0);
  Series.Offer(Astrels, 0, 0);
  QStringList names;
  for (std::size_t k = 0; k < Astrels.size(); ++k)
    names << QString::number(k + 1) + ". " + QString::fromStdString(DecodeName(Astrels[k].Name));
  Plots->SetBodies(names, Series.First(), Series.Second());
  sampleClock_.restart();
  if (Plots->isVisible()) Plots->Refresh(Series);
}

void TForm1::SampleRun(bool now) {
  if (!now && sampleClock_.elapsed() < SampleIntervalMs) return;
  sampleClock_.restart();
  if (Series.Offer(Astrels, Run.Steps(), static_cast<double>(Run.Time())) && Plots->isVisible()) Plots->Refresh(Series);
}
