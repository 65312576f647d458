// Files beyond the table's buttons: the command line, files dropped on a window, the
// shortcuts of the context menu (open, save, picture, quit, about), the shipped examples,
// the recent files, and the settings that outlive a run.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCollator>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "app/application.h"
#include "app/error_report.h"
#include "app/picture_file.h"
#include "app/plot_window.h"
#include "app/settings.h"
#include "app/unit1.h"
#include "app/view_overlay.h"
#include "app/window_place.h"
#include "data/initial_data_file.h"
#include "view/drawing_surface.h"

using namespace sferion;

namespace {

constexpr int MaxRecentFiles = 8;

// The .nb file among what is dropped, if there is one.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && url.toLocalFile().endsWith(".nb", Qt::CaseInsensitive)) return url.toLocalFile();
  return {};
}

// The shipped examples by file name, each with its title in "Примеры".
struct TExample {
  const char* File;
  const char* Title;
};
constexpr TExample Examples[] = {
    {"binary-star.nb", QT_TRANSLATE_NOOP("TForm1", "Двойная звезда")},
    {"cluster-254.nb", QT_TRANSLATE_NOOP("TForm1", "Скопление из 254 звёзд")},
    {"earth-moon.nb", QT_TRANSLATE_NOOP("TForm1", "Земля и Луна")},
    {"figure-eight.nb", QT_TRANSLATE_NOOP("TForm1", "Восьмёрка из трёх звёзд")},
    {"solar-system.nb", QT_TRANSLATE_NOOP("TForm1", "Солнечная система")},
};

// A shipped example's title in the language of the moment; nothing for a file of the user's.
std::optional<QString> ExampleTitle(const QString& file) {
  for (const TExample& example : Examples)
    if (file == QLatin1String(example.File)) return TForm1::tr(example.Title);
  return std::nullopt;
}

struct TMenuEntry {
  QString Text;
  QString Path;
};

// By their texts, in the order of the interface's language.
void SortByText(QList<TMenuEntry>& entries) {
  const auto* application = dynamic_cast<const TApplication*>(QCoreApplication::instance());
  QCollator collator(QLocale(application && application->Language() == "en" ? QLocale::English : QLocale::Russian));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  std::ranges::sort(entries, [&](const TMenuEntry& a, const TMenuEntry& b) { return collator(a.Text, b.Text); });
}

}  // namespace

QString TForm1::ExamplesFolder() {
  // Installed or in the build tree, the examples lie in the share folder beside the program's.
  const QDir folder(QCoreApplication::applicationDirPath() + "/../share/sferion/examples");
  return folder.exists() ? folder.canonicalPath() : QString();
}

bool TForm1::IsShippedExample(const QString& path) const {
  const QFileInfo file(path);
  const QString folder = examplesFolder_.value_or(ExamplesFolder());
  return !folder.isEmpty() && ExampleTitle(file.fileName()) && file.canonicalPath() == QDir(folder).canonicalPath();
}

void TForm1::BuildFileControls() {
  ViewMenu->addSeparator();
  auto add = [this](const QKeySequence& key, void (TForm1::*handler)()) {
    auto* action = new QAction(this);
    action->setShortcut(key);
    addAction(action);
    ViewMenu->addAction(action);
    if (handler)
      connect(action, &QAction::triggered, this, [this, handler] { ReportErrors([&] { (this->*handler)(); }); });
    return action;
  };
  OpenAction = add(QKeySequence::Open, &TForm1::OpenAndCommit);
  SaveAction = add(QKeySequence::Save, &TForm1::SaveCommitted);
  PictureAction = add(Qt::CTRL | Qt::SHIFT | Qt::Key_S, &TForm1::SaveViewPicture);
  PictureReadoutAction = new QAction(this);
  PictureReadoutAction->setCheckable(true);
  ViewMenu->addAction(PictureReadoutAction);
  ExamplesMenu = ViewMenu->addMenu(QString());
  RecentMenu = ViewMenu->addMenu(QString());
  connect(ExamplesMenu, &QMenu::aboutToShow, this, [this] {
    ExamplesMenu->clear();
    // The shipped examples by their titles; below them, a file the user put beside them by its
    // file name.
    const QDir folder(examplesFolder_.value_or(ExamplesFolder()));
    QList<TMenuEntry> shipped, own;
    for (const QString& name : folder.entryList({"*.nb"}, QDir::Files)) {
      const std::optional<QString> title = ExampleTitle(name);
      (title ? shipped : own).append({title.value_or(name), folder.filePath(name)});
    }
    SortByText(shipped);
    SortByText(own);
    for (const QList<TMenuEntry>* entries : {&shipped, &own}) {
      if (entries == &own && !shipped.isEmpty() && !own.isEmpty()) ExamplesMenu->addSeparator();
      for (const TMenuEntry& entry : *entries)
        ExamplesMenu->addAction(QString(entry.Text).replace('&', "&&"), this,
                                [this, path = entry.Path] { OpenFromCommandLine(path); });
    }
  });
  connect(RecentMenu, &QMenu::aboutToShow, this, [this] {
    // A file moved or deleted since is no longer offered, nor kept; one reached by two paths
    // (a link, "..", a list of an earlier run) is offered once, by the path it has on disc.
    QStringList kept;
    for (const QString& path : RecentFiles)
      if (const QString file = QFileInfo(path).canonicalFilePath(); QFileInfo(file).isFile() && !kept.contains(file))
        kept << file;
    RecentFiles = kept;
    RecentMenu->clear();
    for (const QString& path : RecentFiles)
      RecentMenu->addAction(QDir::toNativeSeparators(path), this, [this, path] { OpenFromCommandLine(path); });
  });
  LanguageMenu = ViewMenu->addMenu(QString());
  auto* languages = new QActionGroup(LanguageMenu);  // the one in use is marked
  for (const auto& [code, name] : {std::pair{"ru", "Русский"}, std::pair{"en", "English"}}) {
    QAction* choice = LanguageMenu->addAction(QString::fromUtf8(name), this, [this, language = QString(code)] {
      if (auto* application = dynamic_cast<TApplication*>(QCoreApplication::instance())) {
        application->SetLanguage(language);
        TSettings settings = TSettings::Load();
        settings.Language = language;
        settings.Save();
      }
    });
    choice->setData(QString(code));
    choice->setCheckable(true);
    languages->addAction(choice);
  }
  ViewMenu->addSeparator();
  AboutAction = add(Qt::Key_F1, &TForm1::ShowAbout);
  QuitAction = add(QKeySequence::Quit, nullptr);
  QuitAction->setShortcut(Qt::CTRL | Qt::Key_Q);
  connect(QuitAction, &QAction::triggered, this, &QWidget::close);

  PictureDialog = [this](const QString& last) -> std::optional<QString> {
    const QString path = QFileDialog::getSaveFileName(this, QString(), last, tr("Изображение PNG (*.png)"), nullptr);
    if (path.isEmpty()) return std::nullopt;
    return path.endsWith(".png", Qt::CaseInsensitive) ? path : path + ".png";
  };
  setAcceptDrops(true);
  Panel1->setAcceptDrops(true);
  Panel1->installEventFilter(this);
  Plots->installEventFilter(this);
}

void TForm1::OpenFromCommandLine(const QString& path) {
  ReportErrors([&] { OpenFile(path); });
}

void TForm1::OpenAndCommit() {
  const std::optional<QString> path = OpenDialog1(LastOpenedFile);
  if (!path) return;
  LastOpenedFile = *path;
  OpenFile(*path);
}

void TForm1::SaveCommitted() { SaveCommittedAsked(); }

bool TForm1::SaveCommittedAsked() {
  const std::optional<QString> path = SaveDialog1(LastSavedFile);
  if (!path) return false;
  LastSavedFile = *path;
  WriteInitialData(path->toStdString(), session_.Observer(), session_.Bodies());
  RememberFile(*path);
  // The file holds the bodies as they stand; the set they were committed as is the user's
  // work, saved with them.
  NoteFiled(session_.Bodies());
  NoteFiled(session_.Committed());
  return true;
}

void TForm1::NoteFiled(const TAstrels& bodies) {
  filedSets_.push_back(InitialDataBytes(TObserver{}, bodies));
  // Enough to recognise the files of a session; the oldest are forgotten.
  constexpr std::size_t Kept = 8;
  if (filedSets_.size() > Kept) filedSets_.erase(filedSets_.begin());
}

bool TForm1::MayDropCommitted(TDropping by) {
  const TAstrels& committed = session_.Committed();
  if (committed.empty()) return true;
  if (std::ranges::find(filedSets_, InitialDataBytes(TObserver{}, committed)) != filedSets_.end()) return true;
  QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                  by == TDropping::Closing
                      ? tr("Набор тел изменён и не сохранён в файл. Сохранить его перед выходом?")
                      : tr("Набор тел изменён и не сохранён в файл. Сохранить его, прежде чем заменить другим?"),
                  QMessageBox::NoButton, this);
  box.setObjectName("SaveChanges");
  QPushButton* save = box.addButton(tr("Сохранить"), QMessageBox::AcceptRole);
  save->setObjectName("Save");
  box.addButton(tr("Не сохранять"), QMessageBox::DestructiveRole)->setObjectName("DontSave");
  QPushButton* cancel = box.addButton(tr("Отмена"), QMessageBox::RejectRole);
  cancel->setObjectName("Cancel");
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == cancel || !box.clickedButton()) return false;
  if (box.clickedButton() != save) return true;
  // Saved as Ctrl+S saves; a save cancelled or failed keeps the window open, and the set.
  bool saved = false;
  ReportErrors([&] { saved = SaveCommittedAsked(); });
  return saved;
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!MayDropCommitted(TDropping::Closing)) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

// What the view shows: the frame with its trails and the names written over it, and the
// readout when the picture is to have it. The hint of an empty view is for the window only.
QImage TForm1::ViewPicture() {
  QImage picture = Panel4->grabFramebuffer();  // draws a frame, which places the names anew
  QPainter painter(&picture);
  Overlay->Draw(painter,
                TViewOverlay::NameLayer | (PictureReadoutAction->isChecked() ? TViewOverlay::ReadoutLayer : 0));
  return picture;
}

void TForm1::SaveViewPicture() {
  const QImage picture = ViewPicture();
  const std::optional<QString> path = PictureDialog(LastPictureFile);
  if (!path) return;
  LastPictureFile = *path;
  SavePicture(picture, *path);
}

void TForm1::ShowAbout() {
  QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(),
                  tr("<h3>Сферион %1</h3>"
                     "<p>Гравитационная задача N тел: до 254 тел, шаг предиктор-корректор, "
                     "перспективный вид.</p>"
                     "<p>Лицензия: MIT.</p>"
                     "<p><b>Мышь:</b> левая кнопка поворачивает сцену, колесо приближает, средняя "
                     "кнопка (или Shift) сдвигает, щелчок по телу — сведения о нём, двойной щелчок — "
                     "следовать за ним. <b>Клавиши:</b> пробел — пуск и пауза, → — шаг, "
                     "Home — к началу, + и − — скорость, A — показать всё, H — показания, T — следы, "
                     "L — подписи, V — стрелки скоростей, O — орбиты, P — тела не меньше 3 пикселей, "
                     "E — расширенная точность, D — дрейф одинарной точности, M — высокая точность, "
                     "G — графики, J — хронология, Ctrl+G — перейти к шагу, F — следовать за выбранным телом, "
                     "Esc — снять выбор, N — добавить тело мышью, "
                     "Ctrl+перетаскивание тела на паузе — передвинуть его, перетаскивание острия стрелки "
                     "выбранного тела на паузе — изменить его скорость, с Shift (Ctrl+Shift на теле, Shift на "
                     "острие) — не выходя из плоскости его орбиты, Ctrl+Z — отменить, Ctrl+Y — повторить, "
                     "Ctrl+O — открыть, "
                     "Ctrl+S — сохранить, "
                     "Ctrl+Shift+S — снимок вида, Ctrl+R — записать видео, Ctrl+Q — выход, F1 — эта справка.</p>")
                      .arg(QCoreApplication::applicationVersion()),
                  QMessageBox::Ok, this);
  box.setObjectName("About");
  box.exec();
}

void TForm1::RememberFile(const QString& path) {
  // By the path the file has on disc, so that one file reached through a link or ".." is
  // listed once.
  const QFileInfo info(path);
  const QString file = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
  RecentFiles.removeAll(file);
  RecentFiles.prepend(file);
  while (RecentFiles.size() > MaxRecentFiles) RecentFiles.removeLast();
}

void TForm1::RestoreSettings() {
  const TSettings settings = TSettings::Load();
  // Said over the window, once it shows: the user's settings are lost for this run and the next
  // ones, until the file is dealt with.
  if (const std::optional<TRefusedSettings> refused = RefusedSettingsFile())
    QTimer::singleShot(0, this, [this, refused = *refused] { WarnOfRefusedSettings(refused); });
  // A window is put back only where a screen still shows its centre, and only as far as
  // that screen reaches; otherwise it keeps its designed place and size.
  if (const std::optional<QRect> area = AvailableAreaAt(settings.WindowRect); area && settings.WindowRect.isValid())
    setGeometry(FitToArea(settings.WindowRect, DesignedSize, minimumSizeHint(), *area));
  if (settings.WindowMaximized) setWindowState(windowState() | Qt::WindowMaximized);
  // The table opens centred on the window, at this size, fitted to the screen then.
  panel1Kept_ = settings.TableSize;
  RecentFiles = settings.RecentFiles.mid(0, MaxRecentFiles);
  LastOpenedFile = settings.LastOpenedFile;
  LastSavedFile = settings.LastSavedFile;
  LastPictureFile = settings.LastPictureFile;
  PictureReadoutAction->setChecked(settings.PictureWithReadout);
  LastVideo.File = settings.VideoFile.value_or(QString());
  LastVideo.Span = settings.VideoSpan.value_or(QString());
  LastVideo.Rate = settings.VideoRate.value_or(LastVideo.Rate);
  LastVideo.Size = settings.VideoSize.value_or(LastVideo.Size);
  LastVideo.PerSecond = settings.VideoPerSecond.value_or(QString());
  LeastSizeAction->setChecked(settings.LeastBodySize);
  PrecisionAction->setChecked(settings.ExtendedPrecision.value_or(false));
  RadauMethodAction->setChecked(settings.Method.value_or("design") == "radau");
  ArrowsAction->setChecked(settings.Arrows.value_or(false));
  OrbitsAction->setChecked(settings.Orbits.value_or(false));
  DriftAction->setChecked(settings.DriftWatch.value_or(true));
  LastPlotFile = settings.LastPlotFile;
  Plots->FromZero->setChecked(settings.PlotsFromZero);
  if (settings.PlotsRect)
    if (const std::optional<QRect> area = AvailableAreaAt(*settings.PlotsRect)) {
      // Taken when the window first shows: a hidden floating window loses a size given earlier.
      plotsKept_ = FitToArea(*settings.PlotsRect, PlotsDesignedSize, Plots->minimumSize(), *area);
      plotsPlaced_ = true;
    }
}

void TForm1::WarnOfRefusedSettings(const TRefusedSettings& refused) {
  const QString file = QDir::toNativeSeparators(refused.File);
  QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                  refused.Why == TRefusedSettings::TooLarge
                      ? tr("Файл настроек %1 больше 1 МБ (%2 МБ): программа его не читает и не записывает. "
                           "Она начала с настроек по умолчанию; удалите этот файл, чтобы настройки снова "
                           "сохранялись.")
                            .arg(file, QLocale().toString(double(refused.Size) / (1 << 20), 'f', 1))
                      : tr("Файл настроек %1 — не обычный файл: программа его не читает и не записывает. "
                           "Она начала с настроек по умолчанию.")
                            .arg(file),
                  QMessageBox::Ok, this);
  box.setObjectName("SettingsRefused");
  box.exec();
}

void TForm1::SaveSettings() {
  // Loaded first for what the windows do not hold: the language.
  TSettings settings = TSettings::Load();
  settings.WindowRect = normalGeometry();
  settings.WindowMaximized = isMaximized();
  // Only a window shown in this run has a size of the user's; the place kept from an
  // earlier run stays as it is stored.
  settings.TableSize.reset();
  if (panel1Shown_) settings.TableSize = Panel1->size();
  settings.PlotsRect.reset();
  if (plotsShown_) settings.PlotsRect = Plots->geometry();
  settings.RecentFiles = RecentFiles;
  settings.LastOpenedFile = LastOpenedFile;
  settings.LastSavedFile = LastSavedFile;
  settings.LastPictureFile = LastPictureFile;
  settings.PictureWithReadout = PictureReadoutAction->isChecked();
  // Only a film asked for in this run is worth keeping over one of an earlier run.
  if (!LastVideo.File.isEmpty()) {
    settings.VideoFile = LastVideo.File;
    settings.VideoSpan = LastVideo.Span;
    settings.VideoRate = LastVideo.Rate;
    settings.VideoSize = LastVideo.Size;
    settings.VideoPerSecond = LastVideo.PerSecond;
  }
  settings.LeastBodySize = LeastSizeAction->isChecked();
  settings.ExtendedPrecision = PrecisionAction->isChecked();
  settings.Method = QString::fromUtf8(MethodName(session_.Method()));
  settings.Arrows = ArrowsAction->isChecked();
  settings.Orbits = OrbitsAction->isChecked();
  settings.DriftWatch = DriftAction->isChecked();
  settings.LastPlotFile = LastPlotFile;
  settings.PlotsFromZero = Plots->FromZero->isChecked();
  settings.Save();
}

void TForm1::NoteWindowShown(const QObject* watched, const QEvent* event) {
  if (event->type() != QEvent::Show) return;
  if (watched == Panel1) panel1Shown_ = true;
  if (watched == Plots) {
    plotsShown_ = true;
    if (plotsKept_) Plots->setGeometry(*std::exchange(plotsKept_, std::nullopt));
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// Dropped on the main window, a file is loaded and committed; on the table, it is loaded
// into the table only, as "Загрузить" would.
void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop is over: the file manager waits on its end, and the opening may ask
  // about the set it replaces.
  QTimer::singleShot(0, this, [this, path] { OpenFromCommandLine(path); });
}

bool TForm1::FilterTableDrop(QObject* watched, QEvent* event) {
  if (watched != Panel1) return false;
  if (event->type() == QEvent::DragEnter) {
    auto* enter = static_cast<QDragEnterEvent*>(event);
    if (!DroppedFile(enter->mimeData()).isEmpty()) enter->acceptProposedAction();
    return true;
  }
  if (event->type() != QEvent::Drop) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const QString path = DroppedFile(drop->mimeData());
  if (path.isEmpty()) return true;
  drop->acceptProposedAction();
  ReportErrors([&] { LoadFile(path); });
  return true;
}
