// How the body table draws and edits its cells: the colour column shows a swatch, and a
// number cell being typed shows its text in red while it would not parse.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

class TCellDelegate : public QStyledItemDelegate {
 public:
  using SwatchOf = std::function<QColor(int row)>;
  using IsValid = std::function<bool(int column, const QString& text)>;

  TCellDelegate(SwatchOf swatchOf, IsValid isValid, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  SwatchOf swatchOf_;
  IsValid isValid_;
};
