// "Хронология": the run's history in a window of its own, and "Перейти к шагу…". Going to a
// step pauses the run and shows it there, in the view, the readout, the trails and the plots;
// the run goes on from there when the user sets it going.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>

#include "app/application.h"
#include "app/fields_dialog.h"
#include "app/plot_window.h"
#include "app/timeline_window.h"
#include "app/unit1.h"
#include "data/readout_text.h"
#include "data/unit_text.h"

using namespace sferion;

namespace {

// A step's number as typed, or as the readout writes it with its thousands set apart.
unsigned long long StepNumber(const QString& text, const TNumberStyle& numbers, bool* whole) {
  // Grouping marks are stripped only when the whole text matches a grouped pattern, so "12 345"
  // becomes 12345 while "12 34" is left alone and fails as a number. Otherwise `whole` comes back
  // false and the caller can read the text as a time.
  QString digits = text;
  // Groups are set apart by a space, a no-break space or a narrow no-break space. The first group
  // has one to three digits and each later group exactly three.
  static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}([ \\x{a0}\\x{202f}]\\d{3})+$"));
  static const QRegularExpression commas(QStringLiteral("^\\d{1,3}(,\\d{3})+$"));
  // Commas count as grouping only where the decimal separator is not a comma. There "1,500" is
  // 1500; where the comma is the decimal mark, the text is left for the time reader.
  if (grouped.match(digits).hasMatch() || (numbers.Decimal != "," && commas.match(digits).hasMatch()))
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
  return digits.toULongLong(whole);
}

}  // namespace

void TForm1::BuildTimelineControls() {
  Timeline = new TTimelineWindow(this, font());
  TimelineAction = AddViewAction(Qt::Key_J, nullptr);
  TimelineAction->setCheckable(true);
  GoToAction = AddViewAction(Qt::CTRL | Qt::Key_G, &TForm1::AskGoToStep);
  connect(TimelineAction, &QAction::toggled, this, [this](bool shown) {
    if (!shown) return Timeline->hide();
    Timeline->show();
    // Placement happens on the first show only; later shows keep wherever the user left the
    // window.
    if (!timelinePlaced_) {
      // Under the main window the first time, where the view stays in sight, whole on the screen.
      const QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
      // With no screen under the window, a 65536-pixel square stands in, so the clamps below
      // barely move it.
      const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
      // The window is sized before its frame size is read, so the first placement uses its real
      // height.
      Timeline->adjustSize();
      QRect placed(frameGeometry().bottomLeft() + QPoint(0, 8), Timeline->frameGeometry().size());
      // Example: available bottom 1079, height 300, wanted top 900 gives min(900, 780) = 780, so
      // the bottom edge sits on the screen's last row.
      placed.moveTop(std::min(placed.top(), available.bottom() - placed.height() + 1));
      placed.moveLeft(std::clamp(placed.left(), available.left(), available.right() - placed.width() + 1));
      Timeline->move(placed.topLeft());
      timelinePlaced_ = true;
    }
    Timeline->raise();
    RefreshTimeline();
  });
  connect(Timeline, &QDockWidget::visibilityChanged, this, [this](bool shown) {
    // visibilityChanged also reports a window that is only covered, so the action is unchecked
    // only when the window is really hidden.
    if (!shown && Timeline->isHidden()) TimelineAction->setChecked(false);
  });
  Timeline->OnGoTo = [this](unsigned long long step) { GoToStep(step); };
  Timeline->OnButton = [this](int which) { TimelineButton(which); };
  Timeline->OnGoToDialog = [this] { AskGoToStep(); };
}

void TForm1::RetranslateTimelineControls() {
  TimelineAction->setText(tr("Хронология"));
  GoToAction->setText(tr("Перейти к шагу…"));
  TimelineVideo->setText(tr("Записать видео…"));
  RefreshTimeline();
}

void TForm1::GoToStep(unsigned long long step) {
  const TChange change = session_.GoToStep(step);
  // The run's precision at that step, which E changes from there.
  const QSignalBlocker quiet(PrecisionAction);
  PrecisionAction->setChecked(session_.Precision() == TPrecision::Extended);
  FollowRun();  // paused
  AfterBodiesChanged(change);
}

void TForm1::RefreshTimeline() {
  // A hidden window is skipped; showing it refreshes it through the toggle handler.
  if (!Timeline || !Timeline->isVisible()) return;
  const TRunHistory& history = session_.History();
  const unsigned long long step = session_.Run().Steps();
  const TReadoutWords words = ReadoutWords();
  const std::string time = Fill(words.Time, {FormatDuration(session_.Run().Time(), InterfaceNumbers(), words)});
  Timeline->ShowSteps(history.First(), history.End(), step,
                      tr("Шаг %1 из %2")
                          .arg(QString::fromStdString(ReadableNumber(step, InterfaceNumbers())),
                               QString::fromStdString(ReadableNumber(history.End(), InterfaceNumbers()))),
                      QString::fromStdString(time));
}

// To the start, a checkpoint back, a checkpoint forward, to the end.
void TForm1::TimelineButton(int which) {
  const TRunHistory& history = session_.History();
  if (history.Empty()) return;
  const unsigned long long step = session_.Run().Steps();
  const std::vector<unsigned long long> checkpoints = history.CheckpointSteps();
  // Any `which` other than 0, 1 or 2 goes to the end.
  unsigned long long to = which == 0 ? history.First() : history.End();
  if (which == 1) {
    // The binary searches need the checkpoint steps in ascending order. Example: checkpoints {100,
    // 200, 300} at step 200 go back to 100 and forward to 300. At step 50, going back reaches
    // First().
    const auto before = std::lower_bound(checkpoints.begin(), checkpoints.end(), step);
    to = before == checkpoints.begin() ? history.First() : *std::prev(before);
  } else if (which == 2) {
    const auto after = std::upper_bound(checkpoints.begin(), checkpoints.end(), step);
    // Past the last checkpoint, going forward reaches End().
    to = after == checkpoints.end() ? history.End() : *after;
  }
  GoToStep(to);
}

unsigned long long TForm1::StepOfText(const QString& text, QWidget* field) const {
  const TRunHistory& history = session_.History();
  // Whole numbers as the readout writes them, its thousands set apart or not.
  const QString first = QString::fromStdString(ReadableNumber(history.First(), InterfaceNumbers()));
  const QString last = QString::fromStdString(ReadableNumber(history.End(), InterfaceNumbers()));
  const QString trimmed = text.trimmed();
  bool whole = false;
  const unsigned long long step = StepNumber(trimmed, InterfaceNumbers(), &whole);
  // Text that reads as a whole number is always a step, so "3600" is step 3600 while "3600 с" is a
  // time.
  if (whole) {
    // Both bounds are inclusive, so First() and End() themselves are accepted.
    if (step < history.First() || step > history.End())
      throw TFieldError(tr("Шага %1 нет в записи: записаны шаги с %2 по %3.").arg(trimmed, first, last), field);
    return step;
  }
  const TFullNumber time = ReadDuration(trimmed.toStdString(), DecimalSeparator());
  if (time.Fault != TFullNumber::None)
    throw TFieldError(tr("Нужен номер шага или время с единицей (с, мин, ч, сут, лет), например «40 сут» или "
                         "«1,5 года», а не «%1».")
                          .arg(text),
                      field);
  const TReadoutWords words = ReadoutWords();
  const long double from = history.TimeOf(history.First()), to = history.TimeOf(history.End());
  if (time.Value < from || time.Value > to)
    throw TFieldError(tr("Времени %1 нет в записи: записано время с %2 по %3.")
                          .arg(QString::fromStdString(FormatDuration(time.Value, InterfaceNumbers(), words)),
                               QString::fromStdString(FormatDuration(from, InterfaceNumbers(), words)),
                               QString::fromStdString(FormatDuration(to, InterfaceNumbers(), words))),
                      field);
  // A time inside the recorded span is turned back into a step by the history.
  return history.StepAt(time.Value);
}

void TForm1::AskGoToStep() {
  // With nothing recorded, no dialog opens.
  if (session_.History().Empty()) return;
  TFieldsDialog dialog(this, tr("Перейти к шагу"), QStringLiteral("GoToStepDialog"));
  // The field starts as the current step in plain digits, which StepNumber reads back as that
  // step. It is selected so typing replaces it.
  QLineEdit* target = dialog.AddLine(tr("Шаг или время"), "Target", QString::number(session_.Run().Steps()));
  target->selectAll();
  auto* hint = new QLabel(tr("Например: 1000, 40 сут, 1,5 года, 3600 с"), &dialog);
  hint->setObjectName("TargetHint");
  hint->setForegroundRole(QPalette::PlaceholderText);
  dialog.AddField(QString(), hint);
  std::optional<unsigned long long> chosen;
  // `chosen` is set only when StepOfText returns without throwing. The jump itself waits until the
  // dialog has closed.
  dialog.Check = [&] { chosen = StepOfText(target->text(), target); };
  dialog.exec();
  if (chosen) GoToStep(*chosen);
}
