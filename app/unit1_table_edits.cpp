// The body table's history of edits and its rows on the clipboard: undo and redo from the
// keys and the grid's context menu, copy and paste as tab-separated text.
#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <algorithm>
#include <set>
#include <stdexcept>
#include <variant>

#include "app/error_report.h"
#include "app/string_grid.h"
#include "app/table_history.h"
#include "app/unit1.h"
#include "data/body_table_model.h"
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

// `why`: what is wrong with a number field beyond its not being a plain number, as a typed
// cell says it (TForm1::CellFaultWords).
QString PasteRefusal(const RowsTextError& error, const QString& why) {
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
      // A number with a unit that a typed cell refuses is refused saying why, as the cell says it.
      if (error.Fault.Kind != TCellFault::NotANumber)
        return TForm1::tr("Строка %1 в буфере обмена, столбец «%2»: «%3» — %4. Ничего не вставлено.")
            .arg(error.Line)
            .arg(TForm1::tr(ColumnTitles[static_cast<std::size_t>(error.Column)]))
            .arg(Quoted(error.Text))
            .arg(why);
      return TForm1::tr("Строка %1 в буфере обмена, столбец «%2»: «%3» — не число. Ничего не вставлено.")
          .arg(error.Line)
          .arg(TForm1::tr(ColumnTitles[static_cast<std::size_t>(error.Column)]))
          .arg(Quoted(error.Text));
    case RowsTextError::LongField:
      return TForm1::tr(
                 "Строка %1 в буфере обмена: поле из %2 символов длиннее любого названия или числа (не больше %3). "
                 "Ничего не вставлено.")
          .arg(error.Line)
          .arg(error.Length)
          .arg(LongestPastedField);
    case RowsTextError::TooManyRows:
      break;  // the caller says it, with the rows the table has
  }
  return {};
}

// Makes an edit of the table; one that would leave more rows than the table holds is refused
// with `refusal`, filled in with those rows and the limit.
template <class Edit>
auto Refusing(const QString& refusal, Edit edit) {
  try {
    return edit();
  } catch (const TooManyRowsError& tooMany) {
    throw std::runtime_error(refusal.arg(tooMany.Rows).arg(MaxBodies).toStdString());
  }
}

QString UnchangedRefusal() {
  return TForm1::tr("Тел в таблице стало бы %1, а их может быть не больше %2. Таблица не изменена.");
}

}  // namespace

void TForm1::BuildTableHistory() {
  Table.SetListener([this](const TTableChange& change) { FollowTable(change); });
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
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StringGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { TableMenu->popup(StringGrid1->viewport()->mapToGlobal(at)); });
}

void TForm1::RetranslateTableHistory() {
  TableCopyAction->setText(tr("Копировать строки"));
  TablePasteAction->setText(tr("Вставить строки"));
  ShowTableHistory();
}

void TForm1::ShowTableHistory() {
  if (ViewUndoAction) FollowViewEdits();
  const TTableHistory& history = Table.History();
  TableUndoAction->setEnabled(history.CanUndo());
  TableUndoAction->setText(history.CanUndo() ? tr("Отменить %1").arg(StepActionName(history.UndoWhat()))
                                             : tr("Отменить"));
  TableRedoAction->setEnabled(history.CanRedo());
  TableRedoAction->setText(history.CanRedo() ? tr("Повторить %1").arg(StepActionName(history.RedoWhat()))
                                             : tr("Повторить"));
}

void TForm1::FollowTable(const TTableChange& change) {
  if (change.What == TTableChange::HistoryChanged) {
    ShowTableHistory();
    return;
  }
  StringGrid1->Follow(Table, change, DecimalSeparator());
  AfterTableEdit();
}

void TForm1::AfterTableEdit() {
  const bool emptyLook = StringGrid1->editTriggers() == QAbstractItemView::NoEditTriggers;
  if (BodyRowCount() == 0 && !emptyLook) StringGrid1->SetEmptyLook();
  if (BodyRowCount() > 0 && emptyLook) StringGrid1->SetEditingLook();
  FollowRowCount();
  StringGrid1->viewport()->update();
}

void TForm1::StringGrid1Edited(int column, int row, const QString& text, bool typed) {
  const std::string value = text.toStdString();
  const bool newText = Table.Row(row).Texts[static_cast<std::size_t>(column)] != value;
  if (Table.EditCell(QT_TR_NOOP("правка ячейки\nправку ячейки"), row, column, value, typed) && newText)
    StringGrid1SetEditText(column, row, text);
}

void TForm1::UndoTableEdit() {
  StringGrid1->FinishEditing();
  if (const std::optional<TTableFocus> focus = Refusing(UnchangedRefusal(), [this] { return Table.Undo(); }))
    StringGrid1->ShowRows(*focus);
}

void TForm1::RedoTableEdit() {
  StringGrid1->FinishEditing();
  if (const std::optional<TTableFocus> focus = Refusing(UnchangedRefusal(), [this] { return Table.Redo(); }))
    StringGrid1->ShowRows(*focus);
}

void TForm1::CopyTableRows() {
  StringGrid1->FinishEditing();
  std::set<int> rows;
  for (const QModelIndex& index : StringGrid1->selectionModel()->selectedIndexes()) rows.insert(index.row());
  if (rows.empty() && StringGrid1->currentRow() >= 0) rows.insert(StringGrid1->currentRow());
  if (rows.empty()) return;
  const TableState copied = Table.Picked(rows);
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(RowsText(copied)));
  data->setData(ExactRowsFormat, QByteArray::fromStdString(ExactRowsText(copied)));
  QGuiApplication::clipboard()->setMimeData(data);
}

void TForm1::PasteTableRows() {
  StringGrid1->FinishEditing();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  std::optional<std::string> exact;
  if (data && data->hasFormat(ExactRowsFormat)) exact = data->data(ExactRowsFormat).toStdString();
  const QString tooMany = tr("Тел в таблице стало бы %1, а их может быть не больше %2. Ничего не вставлено.");
  const std::size_t room = MaxBodies - std::min<std::size_t>(MaxBodies, static_cast<std::size_t>(BodyRowCount()));
  std::vector<bool> withoutColour;
  auto read =
      PastedRows(exact, data ? data->text().toStdString() : std::string(), DecimalSeparator(), room, &withoutColour);
  if (const auto* error = std::get_if<RowsTextError>(&read)) {
    if (error->What == RowsTextError::TooManyRows)
      throw std::runtime_error(tooMany.arg(BodyRowCount() + error->Rows).arg(MaxBodies).toStdString());
    const QString why = error->What == RowsTextError::NotANumber
                            ? CellFaultWords(error->Fault, error->Column, DecimalSeparator())
                            : QString();
    throw std::runtime_error(PasteRefusal(*error, why).toStdString());
  }
  TableState& rows = std::get<TableState>(read);
  const int count = static_cast<int>(rows.Rows.size());
  const int at = StringGrid1->currentRow() >= 0 ? StringGrid1->currentRow() + 1 : BodyRowCount();
  // Rows of a text come without colours: black would leave them unseen on the view.
  ColourPastedRows(rows, withoutColour, Table.Colors(), at);
  Refusing(tooMany, [&] { Table.Insert(QT_TR_NOOP("вставка строк\nвставку строк"), at, std::move(rows)); });
  StringGrid1->ShowRows(at, count);
}

TableState TForm1::TableNow() const { return Table.State(); }

void TForm1::PushTableEdit(const char* what, TableState after) {
  StringGrid1->FinishEditing();
  Refusing(UnchangedRefusal(), [&] { Table.Replace(what, std::move(after)); });
}

void TForm1::PushTableInsert(const char* what, int at, TableState rows) {
  StringGrid1->FinishEditing();
  Refusing(UnchangedRefusal(), [&] { Table.Insert(what, at, std::move(rows)); });
}
