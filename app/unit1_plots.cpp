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
#include "view/drawing_surface.h"

using namespace sferion;

namespace {

// A window of `size` (frame included) beside `main`: to its right or left where the
// available area has room, otherwise on the roomier side moved in until it is whole.
QRect PlaceBeside(const QRect& main, QSize size, const QRect& available) {
  size = size.boundedTo(available.size());
  const QRect right(main.topRight() + QPoint(8, 0), size);
  const QRect left(main.topLeft() - QPoint(8 + size.width(), 0), size);
  for (const QRect& side : {right, left})
    if (available.contains(side)) return side;
  QRect placed = available.right() - main.right() >= main.left() - available.left() ? right : left;
  placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() - size.width() + 1));
  placed.moveTop(std::clamp(placed.top(), available.top(), available.bottom() - size.height() + 1));
  return placed;
}

}  // namespace

void TForm1::SampleRun() {
  if (session_.SampleNow().Sampled && Plots->isVisible()) Plots->Sampled(session_.Series(), PairOrbit());
}

void TForm1::BuildPlotControls() {
  Plots = new TPlotWindow(this, font());
  PlotsAction = AddViewAction(Qt::Key_G, nullptr);
  PlotsAction->setCheckable(true);
  connect(PlotsAction, &QAction::toggled, this, [this](bool shown) {
    if (!shown) return Plots->hide();
    if (!plotsPlaced_) {
      // Beside the main window the first time, where the view stays in sight, and whole on
      // the screen.
      const QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
      const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(1 << 16, 1 << 16));
      const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                           frameGeometry().right() - geometry().right(),
                           frameGeometry().bottom() - geometry().bottom());
      const QRect placed = PlaceBeside(frameGeometry(), QSize(560, 640).grownBy(frame), available);
      Plots->setGeometry(placed.marginsRemoved(frame));
      plotsPlaced_ = true;
    }
    Plots->show();
    Plots->raise();
    RefreshPlots();
  });
  connect(Plots, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    if (!shown && Plots->isHidden()) PlotsAction->setChecked(false);
  });
  Plots->OnPairChosen = [this](std::size_t first, std::size_t second) {
    session_.SetPair(first, second);
    RefreshPlots();
  };
  Plots->ExportDialog = [this](const QString& filter) -> std::optional<QString> {
    const QString path = QFileDialog::getSaveFileName(Plots, QString(), LastPlotFile, filter);
    if (path.isEmpty()) return std::nullopt;
    LastPlotFile = path;
    return path;
  };
  Plots->OnExportCsv = [this](const QString& path) {
    const std::vector<std::string>& names = session_.Names();
    const TSeries& series = session_.Series();
    std::string pair;
    if (series.First() < names.size() && series.Second() < names.size())
      pair = names[series.First()] + " – " + names[series.Second()];
    const std::string text = SeriesCsv(series.Samples(), pair);
    TFileReplacement file(path.toStdString());
    file.Write(text.data(), text.size());
    file.Commit();
  };
}

void TForm1::RefreshPlots() {
  Plots->Refresh(session_.Series());
  Plots->ShowOrbit(PairOrbit());
}

std::optional<TOsculatingOrbit> TForm1::PairOrbit() const {
  const TSeries& series = session_.Series();
  const TAstrels& bodies = session_.Bodies();
  if (series.First() < bodies.size() && series.Second() < bodies.size() && series.First() != series.Second())
    return OrbitOfPair(bodies[series.First()], bodies[series.Second()]);
  return std::nullopt;
}

// A load into the table forgets the run's samples: the plots show that at once, not at the
// next sample.
void TForm1::AfterHistoryForgotten() {
  if (Plots->isVisible()) RefreshPlots();
  Panel4->update();
}
