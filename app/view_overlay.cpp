#include "app/view_overlay.h"

#include <QEvent>
#include <QPainter>

namespace sferion {

TViewOverlay::TViewOverlay(QWidget* view) : QWidget(view) {
  setObjectName("ViewOverlay");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(view->rect());
  view->installEventFilter(this);  // to follow the view's size
}

bool TViewOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return false;
}

void TViewOverlay::SetReadout(const QStringList& lines, const QString& warning) {
  if (lines == lines_ && warning == warning_) return;
  lines_ = lines;
  warning_ = warning;
  update();
}

void TViewOverlay::SetLabels(std::vector<Label> labels) {
  if (labels.empty() && labels_.empty()) return;
  labels_ = std::move(labels);
  update();
}

void TViewOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  const QFontMetrics metrics(font());
  // Light text with a dark shadow reads on the black sky and on a lit sphere alike.
  auto write = [&](const QPointF& at, const QString& text, const QColor& colour) {
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(at + QPointF(1, 1), text);
    painter.setPen(colour);
    painter.drawText(at, text);
  };
  for (const Label& label : labels_) write(label.At + QPointF(6, -4), label.Text, QColor(230, 230, 230));
  QPointF at(8, 6 + metrics.ascent());
  for (const QString& line : lines_) {
    write(at, line, QColor(210, 230, 210));
    at.ry() += metrics.height();
  }
  if (!warning_.isEmpty()) write(at, warning_, QColor(255, 70, 70));
}

}  // namespace sferion
