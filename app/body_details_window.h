// "Сведения о теле": a floating tool window, like the body table and the plots, that tells of
// the body picked in the view as the run stands. Esc in it, or its close button, lets the
// body go.
#pragma once

#include <QDockWidget>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "data/body_details_text.h"

class QGridLayout;
class QLabel;

namespace sferion {

class TBodyDetailsWindow : public QDockWidget {
  Q_OBJECT

 public:
  TBodyDetailsWindow(QWidget* parent, const QFont& font);

  // The title and the rows; a label whose text is as it was is left alone, so that a
  // refresh a few times a second costs next to nothing. A hidden window takes its size.
  void SetRows(const QString& title, const std::vector<TDetailsRow>& rows);
  // The rows as shown: each title with its value.
  std::vector<std::pair<QString, QString>> Rows() const;
  // The value of the row of this title, with its tooltip; empty when there is none.
  std::pair<QString, QString> Value(const QString& title) const;

  std::function<void()> OnDismissed;  // Esc in the window or its close button

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QGridLayout* grid_;
  std::vector<std::pair<QLabel*, QLabel*>> labels_;
};

}  // namespace sferion
