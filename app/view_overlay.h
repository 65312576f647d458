// What is written over the 3D view: the readout in its top left corner, a warning in red
// below it, and the bodies' names beside them. It lets every mouse event through to the
// view and draws nothing into the view's own frame, so a picture of the view is the scene
// alone.
#pragma once

#include <QColor>
#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace sferion {

class TViewOverlay : public QWidget {
 public:
  explicit TViewOverlay(QWidget* view);

  struct Label {
    QPointF At;  // the body's centre, in the view's pixels
    QString Text;
  };

  void SetReadout(const QStringList& lines, const QString& warning);
  void SetLabels(std::vector<Label> labels);
  const QStringList& ReadoutLines() const { return lines_; }
  const QString& Warning() const { return warning_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QStringList lines_;
  QString warning_;
  std::vector<Label> labels_;
};

}  // namespace sferion
