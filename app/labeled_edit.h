// An edit box with its label to the left, the label placed from the edit's position.
#pragma once

#include <QLabel>
#include <QLineEdit>

namespace sferion {

class TLabeledEdit : public QLineEdit {
 public:
  TLabeledEdit(QWidget* parent, const QString& label, QRect geometry, int labelWidth);
  // The edit at `geometry`, its label just before it as ever.
  void Place(const QRect& geometry);
  QLabel* EditLabel;

  // Between the label's end and the edit.
  static constexpr int LabelSpacing = 3;
};

}  // namespace sferion
