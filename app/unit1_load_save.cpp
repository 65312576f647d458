// Load and save: moving a situation between an initial-data file and the body table.
#include <QDockWidget>
#include <QFileDialog>

#include "app/string_grid.h"
#include "app/unit1.h"
#include "data/body_table.h"
#include "data/load_save.h"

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

}  // namespace

void TForm1::BuildFileDialogs() {
  OpenDialog1 = [this](const QString& last) { return AskFile(Panel1, last, QFileDialog::AcceptOpen); };
  SaveDialog1 = [this](const QString& last) { return AskFile(Panel1, last, QFileDialog::AcceptSave); };
}

void TForm1::LoadFile(const QString& path) {
  const InitialData data = LoadInitialData(path.toStdString());
  FillTable(QT_TR_NOOP("загрузка\nзагрузку"), data);
  NoteFiled(data.Bodies);
}

void TForm1::FillTable(const char* what, const InitialData& data) {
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
    RememberFile(*path);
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
  Commit(LoadInitialData(path.toStdString()));
  NoteFiled(session_.Committed());
}
