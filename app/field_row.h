// A row of labelled edits placed by the design, which stays usable in a narrower window.
#pragma once

#include <QLayout>
#include <QList>

namespace sferion {

class TLabeledEdit;

// The edits keep their designed places while the row has room for them. In a narrower row
// the gaps between the fields close first, then the edits give up width, each down to its
// least, so that every field stays whole and can be clicked and typed into; the row's least
// width is that of the closed-up fields, and the window cannot get narrower than that.
class TFieldRow : public QLayout {
 public:
  explicit TFieldRow(QWidget* parent);
  // An edit at its place now (the designed one), no narrower than `least` pixels.
  void AddField(TLabeledEdit* edit, int least);

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  // The fields are placed, not owned as the layout's items.
  void addItem(QLayoutItem*) override {}
  QLayoutItem* itemAt(int) const override { return nullptr; }
  QLayoutItem* takeAt(int) override { return nullptr; }
  int count() const override { return 0; }

  // The least width of a field between the row's fields, and at its two ends.
  static constexpr int LeastGap = 6;

 private:
  struct Field {
    TLabeledEdit* Edit;
    QRect Designed;
    int Least;
  };
  // The span a field takes before its edit: its label and the space after it.
  static int LabelSpan(const Field& field);
  // The right edge of the designed row, its last gap included, in the parent's coordinates.
  int DesignedRight() const;
  QList<Field> fields_;
};

}  // namespace sferion
