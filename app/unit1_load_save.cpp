// Load and save: moving a situation between an initial-data file and the body table.
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <filesystem>

#include "app/application.h"
#include "app/error_report.h"
#include "app/string_grid.h"
#include "app/unit1.h"
#include "data/body_table.h"
#include "data/load_save.h"
#include "systems/example_names.h"

using namespace sferion;

namespace {

std::optional<QString> AskFile(QWidget* parent, const QString& lastFile, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilter(TForm1::tr("Исходные данные (*.nb)"));
  dialog.setDefaultSuffix("nb");
  dialog.setOption(QFileDialog::ReadOnly, false);
  if (!lastFile.isEmpty()) dialog.selectFile(lastFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

// Whether reading `path` may keep the reader waiting: a pipe, a device, a socket. A regular
// file cannot; it, a folder, or a name with nothing behind it is read (or refused) at once.
bool MayKeepAReadWaiting(const QString& path) {
  std::error_code error;
  switch (std::filesystem::status(path.toStdString(), error).type()) {
    case std::filesystem::file_type::fifo:
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::socket:
    case std::filesystem::file_type::unknown:
      return !error;
    default:
      return false;
  }
}

}  // namespace

void TForm1::ReadFile(const QString& path, std::function<void(const InitialData&)> use) {
  // The load asked for last is the one the user wants.
  DropPendingLoad();
  if (!MayKeepAReadWaiting(path)) {
    use(LoadInitialData(path.toStdString(), loadLimit_, AtLimit::GiveUp));
    return;
  }
  const std::uint64_t number = ++loadNumber_;
  pendingLoad_ = std::make_unique<TBackgroundLoad>(
      this, path.toStdString(), loadLimit_,
      [this, number, path, use = std::move(use)](std::exception_ptr failure, const InitialData& data) {
        if (number != loadNumber_ || !pendingLoad_) return;  // dropped since
        DropPendingLoad();
        ReportErrors([&] {
          try {
            if (failure) std::rethrow_exception(failure);
          } catch (const CutShortError& cut) {
            // Given up rather than taken as it stands: what came may be part of a file.
            const double seconds = std::chrono::duration<double>(cut.Limit()).count();
            throw InOutError(tr("Загрузка «%1» прекращена: файл не пришёл целиком за %2 с. Ничего не изменено.")
                                 .arg(QDir::toNativeSeparators(path),
                                      QString::fromStdString(ReadableNumber(seconds, 'g', 3, InterfaceNumbers())))
                                 .toStdString());
          }
          use(data);
        });
      });
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);  // the window works on, and waits for a file
}

void TForm1::DropPendingLoad() {
  if (!pendingLoad_) return;
  pendingLoad_.reset();
  ++loadNumber_;
  QGuiApplication::restoreOverrideCursor();
}

void TForm1::BuildFileDialogs() {
  OpenDialog1 = [this](const QString& last) { return AskFile(Panel1, last, QFileDialog::AcceptOpen); };
  SaveDialog1 = [this](const QString& last) { return AskFile(Panel1, last, QFileDialog::AcceptSave); };
}

void TForm1::LoadFile(const QString& path) {
  ReadFile(path, [this, path](const InitialData& data) {
    // A table closed while its file was still coming wants it no more.
    if (!Panel1->isVisible()) return;
    FillTable(QT_TR_NOOP("загрузка\nзагрузку"), data);
    NoteFiled(data.Bodies);
    RewriteObserverEdits();
    RememberFile(path);
  });
}

void TForm1::FillTable(const char* what, const InitialData& data) {
  DropPendingLoad();  // a file still coming would replace this
  TableState filled;
  for (const TAstrel& body : data.Bodies) {
    filled.Rows.push_back(FilledRow(body, DecimalSeparator()));
    filled.Colors.push_back(body.Color);
  }
  PushTableEdit(what, std::move(filled));
  // The observer is the camera as well, which the mouse moves outside the table's history:
  // an undone fill gives back the rows only.
  session_.SetObserver(data.Observer);
  session_.ForgetHistory();
  AfterHistoryForgotten();
}

void TForm1::BitBtn1Click() {
  if (const std::optional<QString> path = OpenDialog1(LastOpenedFile)) {
    LastOpenedFile = *path;
    LoadFile(*path);
  }
  RewriteObserverEdits();
}

void TForm1::BitBtn2Click() {
  const std::optional<QString> path = SaveDialog1(LastSavedFile);
  if (!path) return;
  LastSavedFile = *path;
  DropPendingCellReport();
  try {
    SaveInitialData(path->toStdString(), session_.Observer(), Table.Rows(), Table.Colors(), DecimalSeparator());
  } catch (const BadCellError& bad) {
    FailAtBadCell(bad);
  }
}

// The file goes straight into the run; the table, when it next opens, shows what was committed.
void TForm1::LoadAndCommit(const QString& path) {
  ReadFile(path, [this](const InitialData& data) { CommitFile(data); });
}

void TForm1::OpenFile(const QString& path) {
  const auto* application = dynamic_cast<const TApplication*>(QCoreApplication::instance());
  const bool inEnglish = application && application->Language() == "en" && IsShippedExample(path);
  ReadFile(path, [this, path, inEnglish](const InitialData& data) {
    // Asked once the file has come, so that a file that cannot be read asks nothing, and a
    // set edited while a slow one was coming is not dropped unasked.
    if (!MayDropCommitted(TDropping::Replacing)) return;
    if (inEnglish) {
      InitialData named = data;
      NameExampleBodies(named.Bodies, TNameLanguage::English);
      CommitFile(named);
    } else {
      CommitFile(data);
    }
    RememberFile(path);
  });
}

void TForm1::CommitFile(const InitialData& data) {
  // A set from a file stands as one committed through the table, which stopped the run when
  // it opened: still, the slider where it was, until the user runs it.
  session_.Pause();
  FollowRun();
  Commit(data);
  NoteFiled(session_.Committed());
}
