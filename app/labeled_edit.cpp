#include "app/labeled_edit.h"

#include <algorithm>

namespace sferion {

TLabeledEdit::TLabeledEdit(QWidget* parent, const QString& label, QRect geometry, int labelWidth)
    : QLineEdit(parent), EditLabel(new QLabel(label, parent)) {
  constexpr int spacing = 3, labelHeight = 13;
  setGeometry(geometry);
  EditLabel->setBuddy(this);
  // The designed width fits the designed font; a wider rendering of the same text grows
  // to the left so that the label still ends just before its edit.
  const int width = std::max(labelWidth, EditLabel->fontMetrics().horizontalAdvance(label) + 1);
  const int height = std::max(labelHeight, EditLabel->fontMetrics().height());
  EditLabel->setGeometry(geometry.x() - width - spacing, geometry.y() + (geometry.height() - height) / 2, width,
                         height);
}

}  // namespace sferion
