// How the body table draws and edits its cells: the colour column shows a swatch, a number
// cell being typed shows its text in red while it would not parse, and the text of a closing
// editor goes to the table's owner, which writes it as one step of the table's history.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace sferion {

class TCellDelegate : public QStyledItemDelegate {
 public:
  using SwatchOf = std::function<QColor(int row)>;
  using IsValid = std::function<bool(int column, const QString& text)>;
  // `typed`: the user typed into the editor, even back to the cell's old text.
  using OnEdited = std::function<void(const QModelIndex& index, const QString& text, bool typed)>;

  TCellDelegate(SwatchOf swatchOf, IsValid isValid, OnEdited onEdited, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  SwatchOf swatchOf_;
  IsValid isValid_;
  OnEdited onEdited_;
};

}  // namespace sferion
