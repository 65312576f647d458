/*
 * Shows a floating tool window with a slider over a span of recorded steps, labels for the shown
 * step and its time, and a row of navigation buttons. The owner calls ShowSteps to set the span
 * and the shown step. Up to MostPositions slider positions are spread evenly over that span, and
 * StepAt turns a position back into a step. User actions leave only through the OnGoTo, OnButton
 * and OnGoToDialog callbacks. While ShowSteps moves the slider, filling_ keeps OnGoTo from firing.
 * The window starts hidden.
 */
#include "app/timeline_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace sferion {

TTimelineWindow::TTimelineWindow(QWidget* parent, const QFont& font) : QDockWidget(parent) {
  setObjectName("Timeline");
  setFont(font);
  // With no dock area allowed, the window can only float and never joins the main window's layout.
  setAllowedAreas(Qt::NoDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  setFloating(true);
  // Opened with J, it leaves the keys with the view.
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(8, 6, 8, 8);
  column->setSpacing(4);
  Position = new QSlider(Qt::Horizontal, client);
  Position->setObjectName("TimelineSlider");
  // A single position until the first ShowSteps gives the span.
  Position->setRange(0, 0);
  Position->setMinimumWidth(360);
  column->addWidget(Position);
  auto* texts = new QHBoxLayout;
  StepLabel = new QLabel(client);
  StepLabel->setObjectName("TimelineStep");
  TimeLabel = new QLabel(client);
  TimeLabel->setObjectName("TimelineTime");
  texts->addWidget(StepLabel);
  texts->addStretch(1);
  texts->addWidget(TimeLabel);
  column->addLayout(texts);
  Buttons = new QHBoxLayout;
  Buttons->setSpacing(4);
  auto button = [&](const char* name, const QString& text) {
    auto* made = new QPushButton(text, client);
    made->setObjectName(name);
    made->setFocusPolicy(Qt::TabFocus);
    Buttons->addWidget(made);
    return made;
  };
  ToStart = button("TimelineStart", QStringLiteral("|◀"));
  Back = button("TimelineBack", QStringLiteral("◀"));
  Forward = button("TimelineForward", QStringLiteral("▶"));
  ToEnd = button("TimelineEnd", QStringLiteral("▶|"));
  for (QPushButton* step : {ToStart, Back, Forward, ToEnd})
    step->setFixedWidth(step->fontMetrics().horizontalAdvance(QStringLiteral("▶▶|")) + 16);
  GoTo = button("TimelineGoTo", QString());
  Buttons->addStretch(1);
  column->addLayout(Buttons);
  setWidget(client);

  // Moves made by ShowSteps come with filling_ set and are not passed on as the user's.
  connect(Position, &QSlider::valueChanged, this, [this](int position) {
    if (!filling_ && OnGoTo) OnGoTo(StepAt(position));
  });
  int which = 0;
  for (QPushButton* step : {ToStart, Back, Forward, ToEnd})
    connect(step, &QPushButton::clicked, this, [this, which = which++] {
      if (OnButton) OnButton(which);
    });
  connect(GoTo, &QPushButton::clicked, this, [this] {
    if (OnGoToDialog) OnGoToDialog();
  });
  Retranslate();
  hide();
}

void TTimelineWindow::AddAction(QPushButton* button) {
  // Reparented to the client widget. Because the stretch is already in the row, the button goes in
  // at its right end.
  button->setParent(widget());
  Buttons->addWidget(button);
}

unsigned long long TTimelineWindow::StepAt(int position) const {
  const unsigned long long span = end_ - first_;
  // A span within MostPositions gives one position per step, so the result is first_ plus the
  // position.
  const unsigned long long positions = std::min(span, MostPositions);
  if (positions == 0) return first_;
  const auto at = static_cast<unsigned long long>(std::clamp(position, 0, int(positions)));
  // Computed in long double so that at × span cannot overflow. With first 0, end 3,000,000 and
  // position 1, this gives 1 × 3,000,000 / 1,000,000 + 0.5 = 3.5, truncated to step 3.
  return first_ + static_cast<unsigned long long>(static_cast<long double>(at) * span / positions + 0.5L);
}

void TTimelineWindow::ShowSteps(unsigned long long first, unsigned long long end, unsigned long long step,
                                const QString& stepText, const QString& timeText) {
  first_ = first;
  // An end before first is raised to first, which makes an empty span with the slider pinned at 0.
  end_ = std::max(first, end);
  const unsigned long long span = end_ - first_;
  const unsigned long long positions = std::min(span, MostPositions);
  filling_ = true;
  Position->setRange(0, int(positions));
  // PageUp and PageDown cover a twentieth of the positions, but never less than one.
  Position->setPageStep(std::max(1, int(positions / 20)));
  const unsigned long long into = std::clamp(step, first_, end_) - first_;
  // The inverse of StepAt, with the step clamped into the span first: step 1,500,000 of
  // 0–3,000,000 lands at position 500,000.
  Position->setValue(span == 0 ? 0 : int(static_cast<long double>(into) * positions / span + 0.5L));
  filling_ = false;
  if (StepLabel->text() != stepText) StepLabel->setText(stepText);
  if (TimeLabel->text() != timeText) TimeLabel->setText(timeText);
  // When first equals end, both tests hold and all four buttons are disabled.
  const bool atStart = step <= first_, atEnd = step >= end_;
  ToStart->setEnabled(!atStart);
  Back->setEnabled(!atStart);
  Forward->setEnabled(!atEnd);
  ToEnd->setEnabled(!atEnd);
}

void TTimelineWindow::Retranslate() {
  setWindowTitle(tr("Хронология"));
  ToStart->setToolTip(tr("К началу записи"));
  Back->setToolTip(tr("На контрольную точку назад"));
  Forward->setToolTip(tr("На контрольную точку вперёд"));
  ToEnd->setToolTip(tr("К концу записи"));
  GoTo->setText(tr("Перейти к шагу…"));
  GoTo->setToolTip(tr("Ctrl+G"));
}

void TTimelineWindow::changeEvent(QEvent* event) {
  // Re-sets the texts on a language change before the base class handles the event.
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QDockWidget::changeEvent(event);
}

}  // namespace sferion
