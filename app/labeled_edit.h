// An edit box with its label to the left, the label placed from the edit's position.
#pragma once

#include <QLabel>
#include <QLineEdit>

namespace sferion {

class TLabeledEdit : public QLineEdit {
 public:
  TLabeledEdit(QWidget* parent, const QString& label, QRect geometry, int labelWidth);
  QLabel* EditLabel;
};

}  // namespace sferion
