// The body table's grid: it shows the table's rows as text cells (each number cell with the
// exact value it keeps as its tooltip), follows every change of them, and hands the texts the
// user closes its cell editors with to the window, which makes them steps of the table.
#pragma once

#include <QTableWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/body_table.h"
#include "data/body_table_model.h"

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
  // Shows one change of `table`: the rows and cells it names written anew without edit
  // events, their texts written with `separator`.
  void Follow(const TBodyTable& table, const TTableChange& change, std::string_view separator);
  // Makes rows [at, at + count) the current and selected ones, so that the user sees what an
  // undo or a redo changed; `column` is the cell to make current, or the current column.
  void ShowRows(int at, int count = 1, int column = -1);
  void ShowRows(const TTableFocus& focus) { ShowRows(focus.Row, focus.Count, focus.Column); }

  // Selects the cells of rows [at, at + count) that can be selected.
  void SelectRows(int at, int count);
  // Closes an open cell editor as Enter would, its text handed over: an edit of the table
  // from elsewhere comes after it, not before.
  void FinishEditing();

 private:
  // Writes one cell as the program does, with the value it keeps (none for a typed text).
  void SetCell(int row, int column, const std::string& text, std::optional<float> kept, std::string_view separator);
  void SetRow(int row, const TableRow& texts, std::string_view separator);
  void SetRows(const std::vector<TableRow>& rows, std::string_view separator);
  void InsertRows(int at, const std::vector<TableRow>& rows, std::string_view separator);
  void RemoveRows(int at, int count);
};

}  // namespace sferion
