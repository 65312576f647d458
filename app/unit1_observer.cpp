// The six observer fields: typed text becomes the observer's position and view angles.
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "app/labeled_edit.h"
#include "app/unit1.h"
#include "data/number_text.h"

using namespace sferion;

// Parses the edit's text with the current decimal separator and writes it through the
// pointer-to-member into a copy of the session's observer, which then replaces the stored one.
// With showStored (X, Y and Z), the edit is rewritten with the value as the float now holds it;
// the angle edits keep the typed text. Text that fails to parse changes nothing in the session.
void TForm1::ApplyObserverEdit(QLineEdit* edit, float TObserver::*field, bool showStored,
                               std::string (*text)(float, std::string_view)) {
  const std::string separator = DecimalSeparator();
  TObserver observer = session_.Observer();
  if (const std::optional<float> value = TryParseNumber(edit->text().toStdString(), separator)) {
    observer.*field = *value;
    session_.SetObserver(observer);
    if (showStored) edit->setText(QString::fromStdString(text(observer.*field, separator)));
  } else {
    // Unparsable text gives way to the field's current value, so the edit never shows a number the
    // observer does not have.
    edit->setText(QString::fromStdString(text(observer.*field, separator)));
    // The focus is on its way elsewhere; it comes back once it has arrived there.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
  }
  // Runs after both branches, whether or not the value was taken.
  FormResize();
}

void TForm1::LabeledEdit1Exit() { ApplyObserverEdit(LabeledEdit1, &TObserver::X, true, FormatNumberText); }
void TForm1::LabeledEdit2Exit() { ApplyObserverEdit(LabeledEdit2, &TObserver::Y, true, FormatNumberText); }
void TForm1::LabeledEdit3Exit() { ApplyObserverEdit(LabeledEdit3, &TObserver::Z, true, FormatNumberText); }
void TForm1::LabeledEdit4Exit() { ApplyObserverEdit(LabeledEdit4, &TObserver::V, false, FormatGeneralNumberText); }
void TForm1::LabeledEdit5Exit() { ApplyObserverEdit(LabeledEdit5, &TObserver::W, false, FormatGeneralNumberText); }
void TForm1::LabeledEdit6Exit() { ApplyObserverEdit(LabeledEdit6, &TObserver::Q, false, FormatGeneralNumberText); }

// Maps each of the six observer edits to its exit handler; any other object gets nullptr, which is
// how PressKey and FilterObserverEvent ignore events not meant for these fields.
TForm1::ExitHandler TForm1::ExitHandlerOf(const QObject* edit) const {
  if (edit == LabeledEdit1) return &TForm1::LabeledEdit1Exit;
  if (edit == LabeledEdit2) return &TForm1::LabeledEdit2Exit;
  if (edit == LabeledEdit3) return &TForm1::LabeledEdit3Exit;
  if (edit == LabeledEdit4) return &TForm1::LabeledEdit4Exit;
  if (edit == LabeledEdit5) return &TForm1::LabeledEdit5Exit;
  if (edit == LabeledEdit6) return &TForm1::LabeledEdit6Exit;
  return nullptr;
}

bool TForm1::PressKey(QLineEdit* sender, int key) {
  const ExitHandler leave = ExitHandlerOf(sender);
  // Only Return or Enter on an observer edit is taken; other keys go on to the edit as usual.
  if (!leave || (key != Qt::Key_Return && key != Qt::Key_Enter)) return false;
  (this->*leave)();
  return true;  // taken: the edit never sees it, so nothing beeps
}

// Returns true only for a key press that PressKey takes; after a focus-out it still returns false,
// so the edit gets that event as well.
bool TForm1::FilterObserverEvent(QObject* watched, QEvent* event) {
  const ExitHandler leave = ExitHandlerOf(watched);
  if (!leave) return false;
  if (event->type() == QEvent::KeyPress)
    return PressKey(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event)->key());
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving for another control of the main window, not the window losing the focus.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) (this->*leave)();
  }
  return false;
}

// Positions use FormatNumberText and angles FormatGeneralNumberText, the same split
// ApplyObserverEdit uses, so a rewrite matches what leaving an edit would show.
void TForm1::RewriteObserverEdits() {
  const std::string separator = DecimalSeparator();
  const TObserver& observer = session_.Observer();
  LabeledEdit1->setText(QString::fromStdString(FormatNumberText(observer.X, separator)));
  LabeledEdit2->setText(QString::fromStdString(FormatNumberText(observer.Y, separator)));
  LabeledEdit3->setText(QString::fromStdString(FormatNumberText(observer.Z, separator)));
  LabeledEdit4->setText(QString::fromStdString(FormatGeneralNumberText(observer.V, separator)));
  LabeledEdit5->setText(QString::fromStdString(FormatGeneralNumberText(observer.W, separator)));
  LabeledEdit6->setText(QString::fromStdString(FormatGeneralNumberText(observer.Q, separator)));
}
