// The body table's history of edits and its rows on the clipboard: undo and redo from the
// keys and the grid's context menu, copy and paste as tab-separated text.
#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUndoStack>
#include <algorithm>
#include <set>
#include <stdexcept>
#include <variant>

#include "app/error_report.h"
#include "app/string_grid.h"
#include "app/table_history.h"
#include "app/unit1.h"
#include "data/table_text.h"

using namespace sferion;

namespace {

// The rows with every bit their cells keep, for a paste into this program or another run of it.
const QString ExactRowsFormat = QStringLiteral("application/x-sferion-rows");

// A field quoted in a message, cut short where a pasted text is long.
QString Quoted(const std::string& text) {
  constexpr qsizetype Longest = 40;
  const QString field = QString::fromStdString(text);
  return field.size() <= Longest ? field : field.left(Longest) + QStringLiteral("…");
}

QString PasteRefusal(const RowsTextError& error) {
  switch (error.What) {
    case RowsTextError::NoRows:
      return TForm1::tr("В буфере обмена нет строк тел. Ничего не вставлено.");
    case RowsTextError::FieldCount:
      return TForm1::tr(
                 "Строка %1 в буфере обмена — не строка тела: полей через табуляцию в ней %2, а нужно 9 "
                 "(название, масса, радиус, x, y, z, vx, vy, vz) или 10 (первым — цвет #RRGGBB). "
                 "Ничего не вставлено.")
          .arg(error.Line)
          .arg(error.Fields);
    case RowsTextError::NotAColour:
      return TForm1::tr(
                 "Строка %1 в буфере обмена: «%2» — не цвет; в строке из десяти полей первое — цвет "
                 "#RRGGBB или пустое. Ничего не вставлено.")
          .arg(error.Line)
          .arg(Quoted(error.Text));
    case RowsTextError::NotANumber:
      return TForm1::tr("Строка %1 в буфере обмена, столбец «%2»: «%3» — не число. Ничего не вставлено.")
          .arg(error.Line)
          .arg(TForm1::tr(ColumnTitles[static_cast<std::size_t>(error.Column)]))
          .arg(Quoted(error.Text));
  }
  return {};
}

}  // namespace

void TForm1::BuildTableHistory() {
  tableTarget_ = std::make_unique<TTableTarget>(
      *StringGrid1, Colors, [this] { return DecimalSeparator(); }, [this] { AfterTableEdit(); });
  TableHistory = new QUndoStack(this);
  TableMenu = new QMenu(Panel1);
  TableMenu->setObjectName("TableMenu");
  auto add = [this](const QList<QKeySequence>& keys, void (TForm1::*handler)()) {
    auto* action = new QAction(Panel1);
    action->setShortcuts(keys);
    // The keys act while the table window has the focus; an open cell editor keeps them
    // for its own text.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Panel1->addAction(action);
    TableMenu->addAction(action);
    connect(action, &QAction::triggered, this, [this, handler] { ReportErrors([&] { (this->*handler)(); }); });
    return action;
  };
  TableUndoAction = add({Qt::CTRL | Qt::Key_Z}, &TForm1::UndoTableEdit);
  TableRedoAction = add({Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}, &TForm1::RedoTableEdit);
  TableMenu->addSeparator();
  TableCopyAction = add({Qt::CTRL | Qt::Key_C}, &TForm1::CopyTableRows);
  TablePasteAction = add({Qt::CTRL | Qt::Key_V}, &TForm1::PasteTableRows);
  connect(TableHistory, &QUndoStack::indexChanged, this, [this] { ShowTableHistory(); });
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StringGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { TableMenu->popup(StringGrid1->viewport()->mapToGlobal(at)); });
}

void TForm1::RetranslateTableHistory() {
  for (int k = 0; k < TableHistory->count(); ++k)
    // The stack hands its commands out as constant; they are ours, made to be renamed.
    static_cast<TTableCommand*>(const_cast<QUndoCommand*>(TableHistory->command(k)))->Retranslate();
  TableCopyAction->setText(tr("Копировать строки"));
  TablePasteAction->setText(tr("Вставить строки"));
  ShowTableHistory();
}

void TForm1::ShowTableHistory() {
  TableUndoAction->setEnabled(TableHistory->canUndo());
  TableUndoAction->setText(TableHistory->canUndo() ? tr("Отменить %1").arg(TableHistory->undoText()) : tr("Отменить"));
  TableRedoAction->setEnabled(TableHistory->canRedo());
  TableRedoAction->setText(TableHistory->canRedo() ? tr("Повторить %1").arg(TableHistory->redoText())
                                                   : tr("Повторить"));
}

void TForm1::AfterTableEdit() {
  const bool emptyLook = StringGrid1->editTriggers() == QAbstractItemView::NoEditTriggers;
  if (BodyRowCount() == 0 && !emptyLook) StringGrid1->SetEmptyLook();
  if (BodyRowCount() > 0 && emptyLook) StringGrid1->SetEditingLook();
  FollowRowCount();
  StringGrid1->viewport()->update();
}

void TForm1::CheckRowCount(int rows, const QString& refusal) const {
  if (rows > static_cast<int>(MaxBodies)) throw std::runtime_error(refusal.arg(rows).arg(MaxBodies).toStdString());
}

void TForm1::StringGrid1Edited(int column, int row, const QString& text, bool typed) {
  const TableRow before = StringGrid1->Row(row);
  TableRow after = before;
  after.Texts[static_cast<std::size_t>(column)] = text.toStdString();
  // Typing counts even when it ends on the text the cell had: the cell now says what the
  // user wrote, not what the program filled in.
  if (typed) after.Kept[static_cast<std::size_t>(column)].reset();
  if (after == before) return;
  const auto cell = [column](const TableRow& of) {
    return TEditCellCommand::Cell{of.Texts[static_cast<std::size_t>(column)],
                                  of.Kept[static_cast<std::size_t>(column)]};
  };
  TableHistory->push(new TEditCellCommand(*tableTarget_, QT_TR_NOOP("правка ячейки\nправку ячейки"), row, column,
                                          cell(before), cell(after)));
  if (after.Texts != before.Texts) StringGrid1SetEditText(column, row, text);
}

void TForm1::UndoTableEdit() {
  StringGrid1->FinishEditing();
  if (!TableHistory->canUndo()) return;
  const auto* last = static_cast<const TTableCommand*>(TableHistory->command(TableHistory->index() - 1));
  CheckRowCount(last->RowsAfterUndo(BodyRowCount()),
                tr("Тел в таблице стало бы %1, а их может быть не больше %2. Таблица не изменена."));
  TableHistory->undo();
}

void TForm1::RedoTableEdit() {
  StringGrid1->FinishEditing();
  if (!TableHistory->canRedo()) return;
  const auto* next = static_cast<const TTableCommand*>(TableHistory->command(TableHistory->index()));
  CheckRowCount(next->RowsAfterRedo(BodyRowCount()),
                tr("Тел в таблице стало бы %1, а их может быть не больше %2. Таблица не изменена."));
  TableHistory->redo();
}

void TForm1::CopyTableRows() {
  StringGrid1->FinishEditing();
  std::set<int> rows;
  for (const QModelIndex& index : StringGrid1->selectionModel()->selectedIndexes()) rows.insert(index.row());
  if (rows.empty() && StringGrid1->currentRow() >= 0) rows.insert(StringGrid1->currentRow());
  if (rows.empty()) return;
  TableState copied;
  for (const int row : rows) {
    TableState one = tableTarget_->Rows(row, 1);
    copied.Rows.push_back(std::move(one.Rows.front()));
    copied.Colors.push_back(one.Colors.front());
  }
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(RowsText(copied)));
  data->setData(ExactRowsFormat, QByteArray::fromStdString(ExactRowsText(copied)));
  QGuiApplication::clipboard()->setMimeData(data);
}

void TForm1::PasteTableRows() {
  StringGrid1->FinishEditing();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  std::optional<TableState> rows;
  if (data && data->hasFormat(ExactRowsFormat)) rows = RowsFromExactText(data->data(ExactRowsFormat).toStdString());
  if (!rows) {
    auto read = RowsFromText(data ? data->text().toStdString() : std::string(), DecimalSeparator());
    if (const auto* error = std::get_if<RowsTextError>(&read))
      throw std::runtime_error(PasteRefusal(*error).toStdString());
    rows = std::move(std::get<TableState>(read));
  }
  const int count = static_cast<int>(rows->Rows.size());
  CheckRowCount(BodyRowCount() + count,
                tr("Тел в таблице стало бы %1, а их может быть не больше %2. Ничего не вставлено."));
  const int at = StringGrid1->currentRow() >= 0 ? StringGrid1->currentRow() + 1 : BodyRowCount();
  PushTableInsert(QT_TR_NOOP("вставка строк\nвставку строк"), at, std::move(*rows));
  tableTarget_->Show(at, count);
}

TableState TForm1::TableNow() const { return tableTarget_->State(); }

void TForm1::PushTableEdit(const char* what, TableState after) {
  StringGrid1->FinishEditing();
  CheckRowCount(static_cast<int>(after.Rows.size()),
                tr("Тел в таблице стало бы %1, а их может быть не больше %2. Таблица не изменена."));
  after.Colors.resize(after.Rows.size(), 0);
  TableHistory->push(new TReplaceTableCommand(*tableTarget_, what, TableNow(), std::move(after)));
}

void TForm1::PushTableInsert(const char* what, int at, TableState rows) {
  StringGrid1->FinishEditing();
  CheckRowCount(BodyRowCount() + static_cast<int>(rows.Rows.size()),
                tr("Тел в таблице стало бы %1, а их может быть не больше %2. Таблица не изменена."));
  rows.Colors.resize(rows.Rows.size(), 0);
  TableHistory->push(new TInsertRowsCommand(*tableTarget_, what, std::clamp(at, 0, BodyRowCount()), std::move(rows)));
}
