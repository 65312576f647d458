/*
 * Shows the body table's rows in a Qt table widget and keeps it in step with each change the table
 * reports. Follow sends a change to the whole-grid rewrite, the row insert or remove, or the
 * single-cell write, and each of these writes under a signal blocker, so the grid's own change
 * signals stay quiet for text the program wrote. Each cell is a TGridCell holding the kept value
 * and the separator, which its data method uses to build the tooltip. The remaining methods select
 * rows for the user and close an open editor before another edit of the table.
 */
#include "app/string_grid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <algorithm>

#include "data/body_table.h"
#include "data/number_text.h"
#include "data/unit_text.h"

namespace sferion {

// Only the tooltip role is answered here. The kept value wins, and cells before the number columns
// give the item's own tooltip.
QVariant TGridCell::data(int role) const {
  if (role != Qt::ToolTipRole) return QTableWidgetItem::data(role);
  if (Kept) return KeptText;
  const int at = column();
  if (at < FirstNumberColumn) return QTableWidgetItem::data(role);
  // The tooltip is built from the text shown, since that is what OK would store.
  const std::string text = QTableWidgetItem::data(Qt::DisplayRole).toString().toStdString();
  // A plain number reads as it stands; only a unit asks what the cell will hold.
  if (TryParseNumber(text, Separator)) return QTableWidgetItem::data(role);
  // Both the unit's quantity and the value converted for this column are needed. If either fails,
  // the item's own tooltip is shown.
  const std::optional<TUnitValue> typed = ReadNumberWithUnit(text, Separator);
  const std::optional<float> value = CellValue(text, at, Separator);
  if (!typed || !value) return QTableWidgetItem::data(role);
  // Metres unless the unit is a mass or a speed. These strings are only marked for translation
  // here and are translated at the return.
  const char* inUnit = QT_TRANSLATE_NOOP("TForm1", "%1 м");
  if (typed->Quantity == TQuantity::Mass) inUnit = QT_TRANSLATE_NOOP("TForm1", "%1 кг");
  if (typed->Quantity == TQuantity::Speed) inUnit = QT_TRANSLATE_NOOP("TForm1", "%1 м/с");
  // Three digits in exponent form, with the separator swapped in. For example, with "," the value
  // 1.496e+11 reads "1,496e+11".
  QString number = QString::number(double(*value), 'e', 3);
  number.replace('.', QString::fromStdString(Separator));
  return QCoreApplication::translate("TForm1", inUnit).arg(number);
}

void TStringGrid::SetEmptyLook() {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  QPalette look = palette();
  look.setColor(QPalette::Base, look.color(QPalette::Button));
  setPalette(look);
}

void TStringGrid::SetEditingLook() {
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setPalette(QApplication::palette(this));
}

TGridCell* TStringGrid::Cell(int row, int column) const { return dynamic_cast<TGridCell*>(item(row, column)); }

void TStringGrid::SetCell(int row, int column, const std::string& text, std::optional<float> kept,
                          std::string_view separator) {
  // Without the blocker, the grid would report the program's own writes as edits.
  const QSignalBlocker quiet(this);
  TGridCell* cell = Cell(row, column);
  if (!cell) {
    cell = new TGridCell;
    // The colour column is painted, never typed into or selected.
    if (column == 0) cell->setFlags(Qt::ItemIsEnabled);
    setItem(row, column, cell);
  }
  // A cell written without a kept value gets an empty KeptText, so its tooltip comes from its
  // text.
  cell->Kept = kept;
  cell->Separator = separator;
  cell->KeptText = kept ? QString::fromStdString(FormatGeneralNumberText(*kept, separator)) : QString();
  cell->setText(QString::fromStdString(text));
}

void TStringGrid::SetRow(int row, const TableRow& texts, std::string_view separator) {
  for (int c = 0; c < ColumnCount; ++c) SetCell(row, c, texts.Texts[c], texts.Kept[c], separator);
}

void TStringGrid::SetRows(const std::vector<TableRow>& rows, std::string_view separator) {
  {
    const QSignalBlocker quiet(this);
    setRowCount(static_cast<int>(rows.size()));
  }
  for (std::size_t r = 0; r < rows.size(); ++r) SetRow(static_cast<int>(r), rows[r], separator);
}

void TStringGrid::InsertRows(int at, const std::vector<TableRow>& rows, std::string_view separator) {
  {
    const QSignalBlocker quiet(this);
    // Inserting at the same index count times leaves count empty rows starting at `at`, which are
    // then filled in order.
    for (std::size_t k = 0; k < rows.size(); ++k) insertRow(at);
  }
  for (std::size_t k = 0; k < rows.size(); ++k) SetRow(at + static_cast<int>(k), rows[k], separator);
}

void TStringGrid::RemoveRows(int at, int count) {
  const QSignalBlocker quiet(this);
  // Each removal shifts the later rows up, so removing at `at` count times clears rows [at, at +
  // count).
  for (int k = 0; k < count; ++k) removeRow(at);
}

void TStringGrid::Follow(const TBodyTable& table, const TTableChange& change, std::string_view separator) {
  switch (change.What) {
    case TTableChange::AllRows:
      SetRows(table.Rows(), separator);
      break;
    case TTableChange::RowsInserted: {
      // The table already holds the inserted rows, so they are copied from it at the same place.
      const auto from = table.Rows().begin() + change.Row;
      InsertRows(change.Row, std::vector<TableRow>(from, from + change.Count), separator);
      break;
    }
    case TTableChange::RowsRemoved:
      RemoveRows(change.Row, change.Count);
      break;
    case TTableChange::CellChanged: {
      const TableRow& row = table.Row(change.Row);
      const auto c = static_cast<std::size_t>(change.Column);
      SetCell(change.Row, change.Column, row.Texts[c], row.Kept[c], separator);
      break;
    }
    case TTableChange::ColourChanged:  // painted from the table's colours by the delegate
    case TTableChange::HistoryChanged:
      break;
  }
}

void TStringGrid::ShowRows(int at, int count, int column) {
  if (rowCount() == 0) return;
  // For example, with 5 rows, at = 7 becomes 4, and count = 3 becomes 1.
  at = std::clamp(at, 0, rowCount() - 1);
  count = std::clamp(count, 1, rowCount() - at);
  // The colour column is painted, never current; a cell of the row's name stands for it.
  if (column < 1) column = std::max(currentColumn(), 1);
  setCurrentCell(at, column);
  SelectRows(at, count);
  scrollTo(model()->index(at, column));
}

void TStringGrid::SelectRows(int at, int count) {
  clearSelection();
  // Starting at column 1 keeps the colour column out of the selection.
  setRangeSelected(QTableWidgetSelectionRange(at, 1, at + count - 1, ColumnCount - 1), true);
}

void TStringGrid::FinishEditing() {
  if (!Editing()) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    // The editor's text is committed before the editor closes; closing alone would drop it.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

}  // namespace sferion
