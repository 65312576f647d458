// The body table's history of edits: every change of its rows and their colours is a
// command of one QUndoStack, so that the user can take it back and do it again.
#pragma once

#include <QUndoCommand>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/body_table.h"

namespace sferion {

class TStringGrid;

// What the commands change: the grid's rows and the colours beside them. Every change ends
// with `changed`, which brings the table's look and buttons up to date.
class TTableTarget {
 public:
  TTableTarget(TStringGrid& grid, std::vector<TColor>& colors, std::function<std::string()> separator,
               std::function<void()> changed);

  int RowCount() const;
  TableState State() const;
  TableState Rows(int at, int count) const;
  void Replace(const TableState& state);
  void Insert(int at, const TableState& rows);
  void Remove(int at, int count);
  void SetCell(int row, int column, const std::string& text, std::optional<float> kept);
  void SetColour(int row, TColor color);
  // Makes rows [at, at + count) the current and selected ones, so that the user sees what
  // an undo or a redo changed; `column` is the cell to make current, or the current column.
  void Show(int at, int count = 1, int column = -1);

 private:
  TStringGrid& grid_;
  std::vector<TColor>& colors_;
  std::function<std::string()> separator_;
  std::function<void()> changed_;
};

// One step of the history. `what` is a source text of TForm1's translations, marked with
// QT_TR_NOOP: the step's name ("правка ячейки"), and where the words "Отменить" and
// "Повторить" want another form of it, that form after a line break ("правку ячейки").
class TTableCommand : public QUndoCommand {
 public:
  TTableCommand(TTableTarget& target, const char* what);
  // The texts again, in the language of the moment.
  void Retranslate();
  // The rows the table would have after this step is undone or done again on `rows` rows.
  virtual int RowsAfterUndo(int rows) const { return rows; }
  virtual int RowsAfterRedo(int rows) const { return rows; }

 protected:
  TTableTarget& target_;
  // The first redo is the edit itself, where the user is already looking; later ones show
  // where the table changed.
  bool Redone() { return std::exchange(redone_, true); }

 private:
  const char* what_;
  bool redone_ = false;
};

// The whole table replaced: a load, or any edit given as the table before and after.
class TReplaceTableCommand : public TTableCommand {
 public:
  TReplaceTableCommand(TTableTarget& target, const char* what, TableState before, TableState after);
  void undo() override;
  void redo() override;
  int RowsAfterUndo(int) const override { return static_cast<int>(before_.Rows.size()); }
  int RowsAfterRedo(int) const override { return static_cast<int>(after_.Rows.size()); }

 private:
  TableState before_, after_;
};

// Rows put in before row `at` (at the end when `at` is the row count).
class TInsertRowsCommand : public TTableCommand {
 public:
  TInsertRowsCommand(TTableTarget& target, const char* what, int at, TableState rows);
  void undo() override;
  void redo() override;
  int RowsAfterUndo(int rows) const override { return rows - static_cast<int>(rows_.Rows.size()); }
  int RowsAfterRedo(int rows) const override { return rows + static_cast<int>(rows_.Rows.size()); }

 private:
  int at_;
  TableState rows_;
};

// Rows [at, at + count) taken out.
class TRemoveRowsCommand : public TTableCommand {
 public:
  TRemoveRowsCommand(TTableTarget& target, const char* what, int at, int count);
  void undo() override;
  void redo() override;
  int RowsAfterUndo(int rows) const override { return rows + static_cast<int>(rows_.Rows.size()); }
  int RowsAfterRedo(int rows) const override { return rows - static_cast<int>(rows_.Rows.size()); }

 private:
  int at_;
  TableState rows_;
};

// One cell's text, and with it the value it keeps, replaced.
class TEditCellCommand : public TTableCommand {
 public:
  struct Cell {
    std::string Text;
    std::optional<float> Kept;
  };
  TEditCellCommand(TTableTarget& target, const char* what, int row, int column, Cell before, Cell after);
  void undo() override;
  void redo() override;

 private:
  int row_, column_;
  Cell before_, after_;
};

// One row's colour replaced.
class TSetColourCommand : public TTableCommand {
 public:
  TSetColourCommand(TTableTarget& target, const char* what, int row, TColor before, TColor after);
  void undo() override;
  void redo() override;

 private:
  int row_;
  TColor before_, after_;
};

}  // namespace sferion
