// The plot window: drawing the run's samples, taken a few times a second of wall time
// whatever the speed, while the window is open.
#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

#include "app/plot_window.h"
#include "app/unit1.h"
#include "data/file_replacement.h"
#include "data/series_csv.h"

using namespace sferion;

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
    Plots->Refresh(Session.Series());
  });
  connect(Plots, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    if (!shown && Plots->isHidden()) PlotsAction->setChecked(false);
  });
  Plots->OnPairChosen = [this](std::size_t first, std::size_t second) {
    Session.SetPair(first, second);
    Plots->Refresh(Session.Series());
  };
  Plots->ExportDialog = [this](const QString& filter) -> std::optional<QString> {
    const QString path = QFileDialog::getSaveFileName(Plots, QString(), LastPlotFile, filter);
    if (path.isEmpty()) return std::nullopt;
    LastPlotFile = path;
    return path;
  };
  Plots->OnExportCsv = [this](const QString& path) {
    const std::string text = SeriesCsv(Session.Series().Samples());
    TFileReplacement file(path.toStdString());
    file.Write(text.data(), text.size());
    file.Commit();
  };
}
