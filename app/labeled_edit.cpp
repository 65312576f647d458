#include "app/labeled_edit.h"

#include <algorithm>

namespace sferion {

TLabeledEdit::TLabeledEdit(QWidget* parent, const QString& label, QRect geometry, int labelWidth)
    : QLineEdit(parent), EditLabel(new QLabel(label, parent)) {
  constexpr int labelHeight = 13;
  EditLabel->setBuddy(this);
  // The designed width fits the designed font; a wider rendering of the same text grows
  // to the left so that the label still ends just before its edit.
  const int width = std::max(labelWidth, EditLabel->fontMetrics().horizontalAdvance(label) + 1);
  const int height = std::max(labelHeight, EditLabel->fontMetrics().height());
  EditLabel->resize(width, height);
  Place(geometry);
}

void TLabeledEdit::Place(const QRect& geometry) {
  setGeometry(geometry);
  const QSize label = EditLabel->size();
  EditLabel->move(geometry.x() - label.width() - LabelSpacing, geometry.y() + (geometry.height() - label.height()) / 2);
}

}  // namespace sferion
