// The body table's grid: a table of text cells that can tell whether a cell editor is open.
#pragma once

#include <QTableWidget>

class TStringGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  bool Editing() const { return state() == QAbstractItemView::EditingState; }
};
