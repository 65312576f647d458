/*
 * Holds the body table's rows and colours together with an undo history of steps. Each edit
 * becomes a TTableStep holding the rows before and after it, and Push applies it through Apply.
 * Apply writes through PutAll, PutRows, TakeRows, PutCell or PutColour, each of which tells the
 * listener what changed; Push, Undo and Redo then tell it that the history changed. Steps that can
 * add rows check the limit before anything moves, so a TooManyRowsError leaves rows and history as
 * they were. PastedRows and ColourPastedRows turn pasted text into rows and give uncoloured pasted
 * rows a colour unlike their neighbours'.
 */
#include "data/body_table_model.h"

#include <algorithm>
#include <utility>

namespace sferion {

namespace {

int Size(const TableState& state) { return static_cast<int>(state.Rows.size()); }

void CheckRows(int rows) {
  if (rows > static_cast<int>(MaxBodies)) throw TooManyRowsError(rows);
}

// Colours missing from a state are black.
TableState WithColours(TableState state) {
  state.Colors.resize(state.Rows.size(), 0);
  return state;
}

}  // namespace

TooManyRowsError::TooManyRowsError(int rows)
    : std::runtime_error("the table would hold " + std::to_string(rows) + " bodies, more than " +
                         std::to_string(MaxBodies)),
      Rows(rows) {}

// Predicts the row count before the step is applied, so the limit can be checked first. Undoing
// the removal of 3 rows from 10 gives 13; undoing the insertion of 2 into 5 gives 3.
int TTableStep::RowsAfterUndo(int rows) const {
  switch (Change) {
    case Replace:
      return Size(Before);
    case Insert:
      return rows - Size(After);
    case Remove:
      return rows + Size(Before);
    default:
      return rows;
  }
}

// The count after doing the step again, with Replace giving the full After size whatever the
// current count.
int TTableStep::RowsAfterRedo(int rows) const {
  switch (Change) {
    case Replace:
      return Size(After);
    case Insert:
      return rows + Size(After);
    case Remove:
      return rows - Size(Before);
    default:
      return rows;
  }
}

// Copies rows at to at+count-1 with their colours, as a Remove keeps them for undo.
TableState TBodyTable::Slice(int at, int count) const {
  TableState rows;
  for (int r = at; r < at + count; ++r) {
    rows.Rows.push_back(Row(r));
    rows.Colors.push_back(Colour(r));
  }
  return rows;
}

// The set iterates in ascending order, so the picked rows keep their table order.
TableState TBodyTable::Picked(const std::set<int>& rows) const {
  TableState picked;
  for (const int row : rows) {
    picked.Rows.push_back(Row(row));
    picked.Colors.push_back(Colour(row));
  }
  return picked;
}

// Filled rows keep each number's exact value. The history is dropped after PutAll, so the loaded
// table cannot be undone.
void TBodyTable::Open(const TAstrels& bodies, std::string_view separator) {
  TableState filled;
  for (const TAstrel& body : bodies) {
    filled.Rows.push_back(FilledRow(body, separator));
    filled.Colors.push_back(body.Color);
  }
  PutAll(filled);
  history_ = {};
  Tell({TTableChange::HistoryChanged});
}

void TBodyTable::Clear() {
  PutAll({});
  history_ = {};
  Tell({TTableChange::HistoryChanged});
}

// A typed edit drops the cell's kept value, so its text is what commits; otherwise the kept value
// stays. `before` refers into the table and is copied into the step before Push changes the row.
// An edit that changes nothing records no step and returns false.
bool TBodyTable::EditCell(const char* what, int row, int column, std::string text, bool typed) {
  const TableRow& before = Row(row);
  TableRow after = before;
  after.Texts[static_cast<std::size_t>(column)] = std::move(text);
  if (typed) after.Kept[static_cast<std::size_t>(column)].reset();
  if (after == before) return false;
  TTableStep step{TTableStep::EditCell, what, row, column};
  step.Before.Rows.push_back(before);
  step.After.Rows.push_back(std::move(after));
  Push(std::move(step));
  return true;
}

// As with EditCell, the same colour records no step.
bool TBodyTable::SetColour(const char* what, int row, TColor color) {
  if (Colour(row) == color) return false;
  TTableStep step{TTableStep::SetColour, what, row};
  step.Before.Colors.push_back(Colour(row));
  step.After.Colors.push_back(color);
  Push(std::move(step));
  return true;
}

// The limit is checked before the step exists, and the place is clamped to the table, so inserting
// at 99 into 5 rows inserts at 5.
void TBodyTable::Insert(const char* what, int at, TableState rows) {
  CheckRows(RowCount() + Size(rows));
  TTableStep step{TTableStep::Insert, what, std::clamp(at, 0, RowCount())};
  step.After = WithColours(std::move(rows));
  Push(std::move(step));
}

void TBodyTable::Remove(const char* what, int at, int count) {
  TTableStep step{TTableStep::Remove, what, at};
  step.Before = Slice(at, count);
  Push(std::move(step));
}

// The whole current state is kept as Before, so undo restores it with PutAll.
void TBodyTable::Replace(const char* what, TableState after) {
  CheckRows(Size(after));
  TTableStep step{TTableStep::Replace, what};
  step.Before = State();
  step.After = WithColours(std::move(after));
  Push(std::move(step));
}

// CheckRows runs before Apply and before done_ moves, so a refused undo changes neither the rows
// nor the history.
std::optional<TTableFocus> TBodyTable::Undo() {
  if (!history_.CanUndo()) return std::nullopt;
  TTableStep& step = history_.steps_[history_.done_ - 1];
  CheckRows(step.RowsAfterUndo(RowCount()));
  const std::optional<TTableFocus> focus = Apply(step, false);
  --history_.done_;
  Tell({TTableChange::HistoryChanged});
  return focus;
}

std::optional<TTableFocus> TBodyTable::Redo() {
  if (!history_.CanRedo()) return std::nullopt;
  TTableStep& step = history_.steps_[history_.done_];
  CheckRows(step.RowsAfterRedo(RowCount()));
  const std::optional<TTableFocus> focus = Apply(step, true);
  ++history_.done_;
  Tell({TTableChange::HistoryChanged});
  return focus;
}

TAstrels TBodyTable::Bodies(std::string_view separator) const { return BodiesFromRows(rows_, colors_, separator); }

void TBodyTable::Push(TTableStep step) {
  // A new step after undone ones: they can no longer be done again.
  history_.steps_.erase(history_.steps_.begin() + static_cast<std::ptrdiff_t>(history_.done_), history_.steps_.end());
  // The step is applied before it is stored, at index done_, which the increment then counts as
  // done.
  Apply(step, true);
  history_.steps_.push_back(std::move(step));
  ++history_.done_;
  Tell({TTableChange::HistoryChanged});
}

// A redo sets Redone, including the apply Push makes, so any later Redo of the step returns a
// focus; undo always reports one where the step has one.
std::optional<TTableFocus> TBodyTable::Apply(TTableStep& step, bool redo) {
  const bool shown = redo ? std::exchange(step.Redone, true) : true;
  const TableState& to = redo ? step.After : step.Before;
  switch (step.Change) {
    case TTableStep::Replace:
      PutAll(to);
      return std::nullopt;
    case TTableStep::Insert:
      if (redo) {
        PutRows(step.At, step.After);
        if (shown) return TTableFocus{step.At, Size(step.After)};
        return std::nullopt;
      }
      TakeRows(step.At, Size(step.After));
      // Focus goes to the row above the removed ones, which is -1 when they were inserted at the
      // top.
      return TTableFocus{step.At - 1};
    case TTableStep::Remove:
      if (redo) {
        TakeRows(step.At, Size(step.Before));
        if (shown) return TTableFocus{step.At};
        return std::nullopt;
      }
      PutRows(step.At, step.Before);
      return TTableFocus{step.At, Size(step.Before)};
    case TTableStep::EditCell:
      PutCell(step.At, step.Column, to.Rows.front());
      if (shown) return TTableFocus{step.At, 1, step.Column};
      return std::nullopt;
    case TTableStep::SetColour:
      PutColour(step.At, to.Colors.front());
      if (shown) return TTableFocus{step.At};
      return std::nullopt;
  }
  return std::nullopt;
}

void TBodyTable::Tell(const TTableChange& change) const {
  if (listener_) listener_(change);
}

// Colours are padded with black to the row count, so rows_ and colors_ stay the same length.
void TBodyTable::PutAll(const TableState& state) {
  rows_ = state.Rows;
  colors_ = state.Colors;
  colors_.resize(rows_.size(), 0);
  Tell({TTableChange::AllRows});
}

// The inserted rows' colours are padded the same way before they are spliced in at `at`.
void TBodyTable::PutRows(int at, const TableState& rows) {
  rows_.insert(rows_.begin() + at, rows.Rows.begin(), rows.Rows.end());
  std::vector<TColor> colors = rows.Colors;
  colors.resize(rows.Rows.size(), 0);
  colors_.insert(colors_.begin() + at, colors.begin(), colors.end());
  Tell({TTableChange::RowsInserted, at, Size(rows)});
}

void TBodyTable::TakeRows(int at, int count) {
  rows_.erase(rows_.begin() + at, rows_.begin() + at + count);
  colors_.erase(colors_.begin() + at, colors_.begin() + at + count);
  Tell({TTableChange::RowsRemoved, at, count});
}

// Only the one column's text and kept value are copied; the rest of the row stays as it is.
void TBodyTable::PutCell(int row, int column, const TableRow& from) {
  const auto c = static_cast<std::size_t>(column);
  TableRow& cell = rows_[static_cast<std::size_t>(row)];
  cell.Texts[c] = from.Texts[c];
  cell.Kept[c] = from.Kept[c];
  Tell({TTableChange::CellChanged, row, 1, column});
}

void TBodyTable::PutColour(int row, TColor color) {
  colors_[static_cast<std::size_t>(row)] = color;
  Tell({TTableChange::ColourChanged, row, 1});
}

// For each row flagged in `without`, picks the first of PastedColours that differs from the row
// above and, for the last pasted row, from the table row below the paste. For example, pasting two
// rows at 3 compares row 0 with table row 2, and row 1 with row 0's new colour and table row 3.
// Where no colour fits, the row keeps its colour, which is 0 for entries added by the resize.
void ColourPastedRows(TableState& rows, const std::vector<bool>& without, const std::vector<TColor>& table, int at) {
  rows.Colors.resize(rows.Rows.size());
  const std::size_t place =
      static_cast<std::size_t>(std::clamp<long long>(at, 0, static_cast<long long>(table.size())));
  constexpr TColor None = -1;  // no neighbour there: no packed colour is negative
  const TColor below = place < table.size() ? table[place] : None;
  for (std::size_t k = 0; k < rows.Rows.size() && k < without.size(); ++k) {
    if (!without[k]) continue;
    // The row above is the previous pasted row, whose colour may just have been chosen, or the
    // table row before the paste.
    const TColor above = k > 0 ? rows.Colors[k - 1] : place > 0 ? table[place - 1] : None;
    // The last row's lower neighbour is the table's row after the paste.
    const TColor next = k + 1 == rows.Rows.size() ? below : None;
    for (const TColor colour : PastedColours)
      if (colour != above && colour != next) {
        rows.Colors[k] = colour;
        break;
      }
  }
}

// Exact text from the application's own copy is tried first when it fits the room and parses.
// Otherwise the plain text is checked for size and read with the separator.
std::variant<TableState, RowsTextError> PastedRows(const std::optional<std::string>& exact, std::string_view text,
                                                   std::string_view separator, std::size_t room,
                                                   std::vector<bool>* without) {
  if (without) without->clear();
  if (exact && !OversizedPaste(*exact, room))
    if (std::optional<TableState> rows = RowsFromExactText(*exact)) return std::move(*rows);
  if (std::optional<RowsTextError> oversized = OversizedPaste(text, room)) return std::move(*oversized);
  // `without` is only filled on the plain-text path; after an exact paste it stays empty, so
  // ColourPastedRows changes nothing.
  if (without) *without = RowsWithoutColour(text);
  return RowsFromText(text, separator);
}

}  // namespace sferion
