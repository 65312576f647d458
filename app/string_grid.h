// The body table's grid: rows of text cells, each number cell keeping the exact value it
// was filled from until the user edits it.
#pragma once

#include <QTableWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/body_table.h"

namespace sferion {

class TGridCell : public QTableWidgetItem {
 public:
  std::optional<float> Kept;  // the value the program filled in; gone once the user edits the cell
  QString KeptText;           // that value to its last digit, shown as the cell's tooltip
  std::string Separator;      // the decimal separator the text was written with

  // The tooltip: the kept value, or for a number typed with a unit of the column's quantity
  // the value it stands for in the column's SI unit ("1.496e+11 м"), so that the user sees
  // what OK will store before committing.

  QVariant data(int role) const override;
  QTableWidgetItem* clone() const override { return new TGridCell(*this); }
};

class TStringGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

  bool Editing() const { return state() == QAbstractItemView::EditingState; }

  // Empty look: no body row, painted in the button colour, nothing to edit. Editing look:
  // the window colour, and cells open their editor on a key or a double click.
  void SetEmptyLook();
  void SetEditingLook();

  TGridCell* Cell(int row, int column) const;
  // Fills a row from a body: its texts, each number cell keeping the body's value.
  void FillRow(int row, const TAstrel& body, std::string_view separator);
  // Writes a row as the program does: no edit event, kept values as the row gives them.
  void SetRow(int row, const TableRow& texts, std::string_view separator);
  void ClearRow(int row);
  // Writes one cell as the program does, with the value it keeps (none for a typed text).
  void SetCell(int row, int column, const std::string& text, std::optional<float> kept, std::string_view separator);
  TableRow Row(int row) const;
  std::vector<TableRow> Rows() const;
  // Changes the number of rows without raising edit events.
  void SetRowCount(int rows);
  // The same for whole runs of rows: all of them, some put in before row `at`, some taken out.
  void SetRows(const std::vector<TableRow>& rows, std::string_view separator);
  void InsertRows(int at, const std::vector<TableRow>& rows, std::string_view separator);
  void RemoveRows(int at, int count);

  // Selects the cells of rows [at, at + count) that can be selected.
  void SelectRows(int at, int count);
  // Closes an open cell editor as Enter would, its text handed over: an edit of the table
  // from elsewhere comes after it, not before.
  void FinishEditing();
};

}  // namespace sferion
