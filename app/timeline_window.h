// "Хронология": a floating tool window, like the body table and the plots, over the run's
// history: a slider over the steps recorded, the step shown and its time, and buttons to the
// start, one checkpoint back, one forward and to the end.
#pragma once

#include <QDockWidget>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;

namespace sferion {

class TTimelineWindow : public QDockWidget {
  Q_OBJECT

 public:
  // The most positions the slider takes: a longer history moves by more than a step a position.
  static constexpr unsigned long long MostPositions = 1000000;

  TTimelineWindow(QWidget* parent, const QFont& font);

  // The steps recorded, from `first` to `end`, and the one shown with its texts. The slider
  // follows without asking for a step.
  void ShowSteps(unsigned long long first, unsigned long long end, unsigned long long step, const QString& stepText,
                 const QString& timeText);
  // The step a position of the slider stands for.
  unsigned long long StepAt(int position) const;

  std::function<void(unsigned long long step)> OnGoTo;  // the slider moved by the user
  // The buttons, in their order: to the start, a checkpoint back, a checkpoint forward, to the end.
  std::function<void(int which)> OnButton;
  std::function<void()> OnGoToDialog;  // "Перейти к шагу…"

  QSlider* Position;
  QLabel* StepLabel;
  QLabel* TimeLabel;
  QPushButton* ToStart;
  QPushButton* Back;
  QPushButton* Forward;
  QPushButton* ToEnd;
  QPushButton* GoTo;
  // The row of buttons: the steps' four at the left, "Перейти к шагу…" after them, and room at
  // its right end for a button of another action (AddAction puts it there).
  QHBoxLayout* Buttons;
  void AddAction(QPushButton* button);

  void Retranslate();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  unsigned long long first_ = 0, end_ = 0;
  bool filling_ = false;
};

}  // namespace sferion
