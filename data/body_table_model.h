// The body table as the user edits it, apart from any window: its rows with the values their
// cells keep, the rows' colours, and the history of its edits. The grid shows it and turns
// keys and clicks into its operations; OK and Save read the bodies from it.
//
// Every edit is one step of the history. A step is named by `what`, a source text that the
// window translates: the step's name ("правка ячейки"), and where the words "Отменить" and
// "Повторить" want another form of it, that form after a line break ("правку ячейки").
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/body_table.h"
#include "data/table_text.h"
#include "model/bodies.h"
#include "model/colour.h"

namespace sferion {

// One change of the table, told to whoever shows it, after the change is made.
struct TTableChange {
  enum Kind {
    AllRows,        // every row and colour replaced
    RowsInserted,   // rows [Row, Row + Count) put in
    RowsRemoved,    // Count rows taken out at Row
    CellChanged,    // the cell (Row, Column): its text and kept value
    ColourChanged,  // row Row's colour
    HistoryChanged  // a step done, undone or done again, or the history forgotten
  };
  Kind What = AllRows;
  int Row = 0;
  int Count = 0;
  int Column = 0;
  bool operator==(const TTableChange&) const = default;
};

// Where the user is to look after an undo or a redo: rows [Row, Row + Count), and the cell of
// Column made current, or the current column where Column is -1.
struct TTableFocus {
  int Row = 0;
  int Count = 1;
  int Column = -1;
  bool operator==(const TTableFocus&) const = default;
};

// An edit, undo or redo that would leave more than MaxBodies rows. The table and its history
// are left as they were.
class TooManyRowsError : public std::runtime_error {
 public:
  explicit TooManyRowsError(int rows);
  int Rows;  // the rows the table would have had
};

// One step of the history: what it changed, before and after.
struct TTableStep {
  enum Kind {
    Replace,    // the whole table: Before and After
    Insert,     // After's rows put in before row At
    Remove,     // Before's rows taken out at At
    EditCell,   // the cell (At, Column): Before's and After's one row hold its text and value
    SetColour,  // row At's colour: Before's and After's one colour
  };
  TTableStep(Kind change, const char* what, int at = 0, int column = 0)
      : Change(change), What(what), At(at), Column(column) {}
  Kind Change;
  const char* What;
  int At;
  int Column;
  TableState Before, After;
  // The first redo is the edit itself, where the user is already looking; later ones show
  // where the table changed.
  bool Redone = false;

  int RowsAfterUndo(int rows) const;
  int RowsAfterRedo(int rows) const;
};

// The steps, in order; those before Index() are done, the rest undone and ready to redo.
class TTableHistory {
 public:
  int Count() const { return static_cast<int>(steps_.size()); }
  int Index() const { return static_cast<int>(done_); }
  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // The source texts naming the step an undo or a redo would take; nothing when there is none.
  const char* UndoWhat() const { return CanUndo() ? steps_[done_ - 1].What : nullptr; }
  const char* RedoWhat() const { return CanRedo() ? steps_[done_].What : nullptr; }
  const TTableStep& Step(int index) const { return steps_[static_cast<std::size_t>(index)]; }

 private:
  friend class TBodyTable;
  std::vector<TTableStep> steps_;
  std::size_t done_ = 0;
};

class TBodyTable {
 public:
  using Listener = std::function<void(const TTableChange&)>;

  // Whoever shows the table: told of every change after it is made.
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  int RowCount() const { return static_cast<int>(rows_.size()); }
  const TableRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  const std::vector<TableRow>& Rows() const { return rows_; }
  const std::vector<TColor>& Colors() const { return colors_; }
  TColor Colour(int row) const { return colors_[static_cast<std::size_t>(row)]; }
  TableState State() const { return {rows_, colors_}; }
  // Rows [at, at + count) with their colours.
  TableState Slice(int at, int count) const;
  // The rows given, from the top, with their colours: what a copy puts on the clipboard.
  TableState Picked(const std::set<int>& rows) const;
  const TTableHistory& History() const { return history_; }

  // The table opened on a body set: a row for each body, each number cell keeping the body's
  // value, the bodies' colours, and no history (its steps would write into rows that are no
  // longer there).
  void Open(const TAstrels& bodies, std::string_view separator);
  // No rows and no history.
  void Clear();

  // The steps of the history, each made and done at once. An edit that would change nothing
  // makes no step and returns false.
  //
  // A text closed into a cell: typed (even back to the text it had) it keeps no value, for
  // the cell now says what the user wrote, not what the program filled in.
  bool EditCell(const char* what, int row, int column, std::string text, bool typed);
  bool SetColour(const char* what, int row, TColor color);
  // Rows put in before row `at` (clamped to the rows there are; at the end when it is the row
  // count), and rows taken out. Colours missing from `rows` are black. Throws
  // TooManyRowsError beyond MaxBodies rows.
  void Insert(const char* what, int at, TableState rows);
  void Remove(const char* what, int at, int count);
  // The whole table replaced: a load, a generator. Colours missing are black. Throws
  // TooManyRowsError beyond MaxBodies rows.
  void Replace(const char* what, TableState after);

  // The last step taken back, or the next one done again; nothing when there is none. Returns
  // where the user is to look, if anywhere. Throws TooManyRowsError beyond MaxBodies rows.
  std::optional<TTableFocus> Undo();
  std::optional<TTableFocus> Redo();

  // Every row as a body, as OK commits them and Save writes them: each number cell's kept
  // value, or else its text read with its unit. Throws BadCellError at the first bad cell,
  // reading the rows from the top.
  TAstrels Bodies(std::string_view separator) const;

 private:
  void Push(TTableStep step);
  std::optional<TTableFocus> Apply(TTableStep& step, bool redo);
  void Tell(const TTableChange& change) const;
  void PutAll(const TableState& state);
  void PutRows(int at, const TableState& rows);
  void TakeRows(int at, int count);
  void PutCell(int row, int column, const TableRow& from);
  void PutColour(int row, TColor color);

  std::vector<TableRow> rows_;
  std::vector<TColor> colors_;
  TTableHistory history_;
  Listener listener_;
};

// The light colours a pasted row without a colour of its own is given, all plain to see on
// the view's black: pale yellow, sky blue, pale green, pink, apricot, lavender.
inline constexpr TColor PastedColours[] = {PackColor(255, 230, 128), PackColor(128, 192, 255),
                                           PackColor(144, 238, 144), PackColor(255, 160, 200),
                                           PackColor(255, 192, 128), PackColor(192, 160, 255)};

// Gives each row of `rows` that came without a colour (`without`, as RowsWithoutColour
// tells; rows past its end keep theirs) one of PastedColours: the first that neither of its
// neighbours has, once the rows stand before row `at` of a table with the colours `table`.
// The rows' own colours are kept, black too.
void ColourPastedRows(TableState& rows, const std::vector<bool>& without, const std::vector<TColor>& table, int at);

// The rows a paste puts in: the program's own exact rows when the clipboard holds them and
// they read, or else rows of a spreadsheet or a text, as RowsFromText reads them. A text
// with more rows than `room` (what the table can still take) or a field no cell can hold is
// refused before it is read (OversizedPaste), so that it never becomes rows in memory.
// `without`, when given, is set to which rows came without a colour (none of the exact ones).
std::variant<TableState, RowsTextError> PastedRows(const std::optional<std::string>& exact, std::string_view text,
                                                   std::string_view separator, std::size_t room = MaxBodies,
                                                   std::vector<bool>* without = nullptr);

}  // namespace sferion
