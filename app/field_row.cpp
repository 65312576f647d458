/*
 * Places labelled edits by hand instead of through layout items. Each field keeps its designed
 * rectangle, and setGeometry moves the edits only when the row ends left of the designed right
 * edge. The shortfall is taken first from the gaps, each down to LeastGap, then from the edits'
 * widths, each down to its least. Each gap or width gives in proportion to how much it has to
 * spare.
 */
#include "app/field_row.h"

#include <QWidget>
#include <algorithm>

#include "app/labeled_edit.h"

namespace sferion {

namespace {

// `amount` shared among parts in proportion to their `room`, in whole pixels that add up to
// `amount` (which is at most the sum of the rooms).
QList<int> Shares(int amount, const QList<int>& room) {
  long long total = 0;
  for (const int r : room) total += r;
  QList<int> shares;
  long long before = 0;
  for (const int r : room) {
    // Each share is the rounded running total up to this part minus the one before it, so rounding
    // never drifts. For example, 5 over rooms 1, 1, 1 gives running totals 2, 3, 5 and shares 2,
    // 1, 2. A zero total gives all zeros.
    const long long upTo = total > 0 ? (static_cast<long long>(amount) * (before + r) + total / 2) / total : 0;
    const long long upToBefore = total > 0 ? (static_cast<long long>(amount) * before + total / 2) / total : 0;
    shares.append(static_cast<int>(upTo - upToBefore));
    before += r;
  }
  return shares;
}

}  // namespace

TFieldRow::TFieldRow(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

void TFieldRow::AddField(TLabeledEdit* edit, int least) {
  // The least width is capped at the edit's current width, so meeting it never means widening an
  // edit.
  fields_.append({edit, edit->geometry(), std::min(least, edit->width())});
  invalidate();
}

int TFieldRow::LabelSpan(const Field& field) { return field.Edit->EditLabel->width() + TLabeledEdit::LabelSpacing; }

int TFieldRow::DesignedRight() const {
  int right = 0;
  for (const Field& field : fields_) right = std::max(right, field.Designed.x() + field.Designed.width());
  return right + LeastGap;
}

QSize TFieldRow::sizeHint() const {
  const int left = parentWidget() ? parentWidget()->contentsMargins().left() : 0;
  return {DesignedRight() - left, 0};
}

QSize TFieldRow::minimumSize() const {
  int width = LeastGap;
  // Each field needs a gap, its label span and its least width, and one more gap closes the right
  // end.
  for (const Field& field : fields_) width += LeastGap + LabelSpan(field) + field.Least;
  return {width, 0};
}

void TFieldRow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const int right = rect.x() + rect.width();
  int missing = DesignedRight() - right;
  // With enough room every edit goes back to its designed rectangle, so widening the window undoes
  // an earlier squeeze.
  if (missing <= 0) {
    for (const Field& field : fields_) field.Edit->Place(field.Designed);
    return;
  }
  // The gaps before each field as designed, the first from the row's left edge.
  QList<int> gaps, gapRoom, widths, widthRoom;
  int previousRight = rect.x();
  for (const Field& field : fields_) {
    const int gap = field.Designed.x() - LabelSpan(field) - previousRight;
    gaps.append(gap);
    gapRoom.append(std::max(0, gap - LeastGap));
    widths.append(field.Designed.width());
    widthRoom.append(field.Designed.width() - field.Least);
    previousRight = field.Designed.x() + field.Designed.width();
  }
  int gapTotal = 0, widthTotal = 0;
  for (const int room : gapRoom) gapTotal += room;
  for (const int room : widthRoom) widthTotal += room;
  const int fromGaps = std::min(missing, gapTotal);
  const QList<int> gapCuts = Shares(fromGaps, gapRoom);
  // The widths give only what the gaps could not. Any shortfall beyond both is taken from nothing,
  // and the last field then reaches past the row's right edge.
  const QList<int> widthCuts = Shares(std::min(missing - fromGaps, widthTotal), widthRoom);
  int x = rect.x();
  for (qsizetype k = 0; k < fields_.size(); ++k) {
    const Field& field = fields_[k];
    // x moves past the shrunken gap and the label span to where the edit starts; the edit's y and
    // height stay as designed.
    x += gaps[k] - gapCuts[k] + LabelSpan(field);
    const int width = widths[k] - widthCuts[k];
    field.Edit->Place(QRect(x, field.Designed.y(), width, field.Designed.height()));
    x += width;
  }
}

}  // namespace sferion
