#include "app/table_history.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

#include "app/string_grid.h"

namespace sferion {

TTableTarget::TTableTarget(TStringGrid& grid, std::vector<TColor>& colors, std::function<std::string()> separator,
                           std::function<void()> changed)
    : grid_(grid), colors_(colors), separator_(std::move(separator)), changed_(std::move(changed)) {}

int TTableTarget::RowCount() const { return grid_.rowCount(); }

TableState TTableTarget::State() const { return Rows(0, RowCount()); }

TableState TTableTarget::Rows(int at, int count) const {
  TableState rows;
  for (int r = at; r < at + count; ++r) {
    rows.Rows.push_back(grid_.Row(r));
    rows.Colors.push_back(r < static_cast<int>(colors_.size()) ? colors_[static_cast<std::size_t>(r)] : 0);
  }
  return rows;
}

void TTableTarget::Replace(const TableState& state) {
  grid_.SetRows(state.Rows, separator_());
  colors_ = state.Colors;
  colors_.resize(state.Rows.size(), 0);
  changed_();
}

void TTableTarget::Insert(int at, const TableState& rows) {
  grid_.InsertRows(at, rows.Rows, separator_());
  std::vector<TColor> colors = rows.Colors;
  colors.resize(rows.Rows.size(), 0);
  colors_.insert(colors_.begin() + at, colors.begin(), colors.end());
  changed_();
}

void TTableTarget::Remove(int at, int count) {
  grid_.RemoveRows(at, count);
  colors_.erase(colors_.begin() + at, colors_.begin() + at + count);
  changed_();
}

void TTableTarget::SetCell(int row, int column, const std::string& text, std::optional<float> kept) {
  grid_.SetCell(row, column, text, kept, separator_());
  changed_();
}

void TTableTarget::SetColour(int row, TColor color) {
  colors_[static_cast<std::size_t>(row)] = color;
  changed_();
}

void TTableTarget::Show(int at, int count, int column) {
  if (RowCount() == 0) return;
  at = std::clamp(at, 0, RowCount() - 1);
  count = std::clamp(count, 1, RowCount() - at);
  // The colour column is painted, never current; a cell of the row's name stands for it.
  if (column < 1) column = std::max(grid_.currentColumn(), 1);
  grid_.setCurrentCell(at, column);
  grid_.SelectRows(at, count);
  grid_.scrollTo(grid_.model()->index(at, column));
}

TTableCommand::TTableCommand(TTableTarget& target, const char* what) : target_(target), what_(what) { Retranslate(); }

void TTableCommand::Retranslate() { setText(QCoreApplication::translate("TForm1", what_)); }

TReplaceTableCommand::TReplaceTableCommand(TTableTarget& target, const char* what, TableState before, TableState after)
    : TTableCommand(target, what), before_(std::move(before)), after_(std::move(after)) {}

void TReplaceTableCommand::undo() { target_.Replace(before_); }

void TReplaceTableCommand::redo() { target_.Replace(after_); }

TInsertRowsCommand::TInsertRowsCommand(TTableTarget& target, const char* what, int at, TableState rows)
    : TTableCommand(target, what), at_(at), rows_(std::move(rows)) {}

void TInsertRowsCommand::undo() {
  target_.Remove(at_, static_cast<int>(rows_.Rows.size()));
  target_.Show(at_ - 1);
}

void TInsertRowsCommand::redo() {
  target_.Insert(at_, rows_);
  if (Redone()) target_.Show(at_, static_cast<int>(rows_.Rows.size()));
}

TRemoveRowsCommand::TRemoveRowsCommand(TTableTarget& target, const char* what, int at, int count)
    : TTableCommand(target, what), at_(at), rows_(target.Rows(at, count)) {}

void TRemoveRowsCommand::undo() {
  target_.Insert(at_, rows_);
  target_.Show(at_, static_cast<int>(rows_.Rows.size()));
}

void TRemoveRowsCommand::redo() {
  target_.Remove(at_, static_cast<int>(rows_.Rows.size()));
  if (Redone()) target_.Show(at_);
}

TEditCellCommand::TEditCellCommand(TTableTarget& target, const char* what, int row, int column, Cell before, Cell after)
    : TTableCommand(target, what), row_(row), column_(column), before_(std::move(before)), after_(std::move(after)) {}

void TEditCellCommand::undo() {
  target_.SetCell(row_, column_, before_.Text, before_.Kept);
  target_.Show(row_, 1, column_);
}

void TEditCellCommand::redo() {
  target_.SetCell(row_, column_, after_.Text, after_.Kept);
  if (Redone()) target_.Show(row_, 1, column_);
}

TSetColourCommand::TSetColourCommand(TTableTarget& target, const char* what, int row, TColor before, TColor after)
    : TTableCommand(target, what), row_(row), before_(before), after_(after) {}

void TSetColourCommand::undo() {
  target_.SetColour(row_, before_);
  target_.Show(row_);
}

void TSetColourCommand::redo() {
  target_.SetColour(row_, after_);
  if (Redone()) target_.Show(row_);
}

}  // namespace sferion
