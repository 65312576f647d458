#include "app/cell_delegate.h"

#include <QLineEdit>
#include <QPainter>

namespace sferion {

// Wraps the standard item delegate with three callbacks from the table's owner: one gives each
// row's swatch colour, one judges a cell's text by its column, and one receives an edited text in
// place of a write to the model.
TCellDelegate::TCellDelegate(SwatchOf swatchOf, IsValid isValid, OnEdited onEdited, QObject* parent)
    : QStyledItemDelegate(parent),
      swatchOf_(std::move(swatchOf)),
      isValid_(std::move(isValid)),
      onEdited_(std::move(onEdited)) {}

void TCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  // Only column 0 gets the swatch, painted over the standard drawing and inset by one pixel at the
  // right and bottom so its black border stays inside the cell.
  if (index.column() != 0) return;
  painter->save();
  painter->setBrush(swatchOf_(index.row()));
  painter->setPen(Qt::black);
  painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    const int column = index.column();
    // The editor's palette is captured once, so each keystroke starts from it and text that
    // becomes valid goes back to the normal colour.
    const QPalette normal = line->palette();
    connect(line, &QLineEdit::textChanged, line, [this, line, column, normal](const QString& text) {
      QPalette palette = normal;
      // Empty text is never shown in red.
      if (!text.isEmpty() && !isValid_(column, text)) palette.setColor(QPalette::Text, Qt::red);
      line->setPalette(palette);
    });
  }
  return editor;
}

void TCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (const auto* line = qobject_cast<QLineEdit*>(editor)) {
    // The model is not written here. The owner gets the text and whether it was typed; retyping
    // the old value still counts as typed.
    onEdited_(index, line->text(), line->isModified());
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

}  // namespace sferion
