#include "app/fields_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/error_report.h"

namespace sferion {

namespace {

// Eats the events of one key until its release: what is left of the key press that closed a
// dialog, which the window that is active next must not take for a press of its own.
//
// A key held down is repeated by the display server as a release and a press at the same
// moment. The toolkit marks such a release as a repeat only when it already has the press
// that follows it, which a busy moment delays: a release that looks final may yet be
// followed by a press of the same moment, which is a repeat all the same. So the key counts
// as released only once another press comes, of another key or of this one later.
class TKeySwallower : public QObject {
 public:
  explicit TKeySwallower(int key) : QObject(qApp), key_(key) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (finished_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != key_) {
      // Another key: the one that closed the dialog is no longer held.
      if (type != QEvent::KeyRelease) Finish();
      return false;
    }
    if (type == QEvent::KeyRelease) {
      released_ = !key->isAutoRepeat();
      releasedAt_ = key->timestamp();
      return true;
    }
    // A press, or the question before it whether it is a shortcut.
    if (released_ && (key->timestamp() != releasedAt_ || releasedAt_ == 0)) {
      Finish();  // pressed anew
      return false;
    }
    released_ = false;
    // Taken as the dialog's, so that no shortcut of the window below (Escape lets the view's
    // picked body go) takes it either.
    if (type == QEvent::ShortcutOverride) event->accept();
    return true;
  }

 private:
  void Finish() {
    finished_ = true;
    deleteLater();
  }
  int key_;
  bool released_ = false;   // last seen going up, by the toolkit's account
  quint64 releasedAt_ = 0;  // when, by the display server's clock (0: an event made up in the program)
  bool finished_ = false;
};

}  // namespace

int TitleWidth(const QString& title, const QFont& font) {
  QFont bar = QGuiApplication::font();
  bar.setBold(true);
  if (bar.pointSizeF() > 0 && bar.pointSizeF() < 11) bar.setPointSizeF(11);
  return std::max(QFontMetrics(font).horizontalAdvance(title), QFontMetrics(bar).horizontalAdvance(title));
}

TFieldsDialog::TFieldsDialog(QWidget* parent, const QString& title, const QString& objectName) : QDialog(parent) {
  // A tool window over its parent, as the table is over the main window.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setObjectName(objectName);
  setWindowTitle(title);
  if (parent) setFont(parent->font());
  // Wide enough for its title beside the title bar's buttons. The title bar writes it in
  // the desktop's font, bold on most desktops and larger than the window's own: measured so.
  setMinimumWidth(TitleWidth(title, font()) + 12 * fontMetrics().averageCharWidth() + 96);
  auto* column = new QVBoxLayout(this);
  form_ = new QFormLayout;
  column->addLayout(form_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("Buttons");
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QLineEdit* TFieldsDialog::NewLine(const char* name, const QString& initial) {
  auto* line = new QLineEdit(this);
  line->setObjectName(name);
  line->setText(kept_ && kept_->contains(name) ? kept_->value(name) : initial);
  line->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.000000E+000 M_earth")));
  lines_.append(line);
  Added(line);
  return line;
}

QLineEdit* TFieldsDialog::AddLine(const QString& label, const char* name, const QString& initial) {
  QLineEdit* line = NewLine(name, initial);
  form_->addRow(label, line);
  return line;
}

QLineEdit* TFieldsDialog::AddLine(QWidget* label, const char* name, const QString& initial) {
  QLineEdit* line = NewLine(name, initial);
  form_->addRow(label, line);
  return line;
}

void TFieldsDialog::AddField(const QString& label, QWidget* field) {
  form_->addRow(label, field);
  Added(field);
}

void TFieldsDialog::Added(QWidget* field) {
  if (!first_ && field->focusPolicy() != Qt::NoFocus) first_ = field;
}

QWidget* TFieldsDialog::LabelOf(QWidget* field) const { return form_->labelForField(field); }

void TFieldsDialog::showEvent(QShowEvent* event) {
  // A field the dialog chose stays; otherwise the first, not the buttons made before it.
  QWidget* focused = focusWidget();
  if (first_ && (!focused || focused == this || qobject_cast<QAbstractButton*>(focused))) first_->setFocus();
  qApp->installEventFilter(this);
  QDialog::showEvent(event);
}

bool TFieldsDialog::eventFilter(QObject* watched, QEvent* event) {
  // Which key is held down after a press in the dialog, for done() to spend the rest of it.
  // Its release counts wherever it goes (an error box may have come up in between).
  if (event->type() == QEvent::KeyPress) {
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this)
      heldKey_ = static_cast<QKeyEvent*>(event)->key();
  } else if (event->type() == QEvent::KeyRelease) {
    const auto* release = static_cast<QKeyEvent*>(event);
    if (!release->isAutoRepeat() && release->key() == heldKey_) heldKey_ = 0;
  }
  return QDialog::eventFilter(watched, event);
}

void TFieldsDialog::accept() {
  try {
    if (Check) Check();
  } catch (const TFieldError& refused) {
    if (*refused.what() != '\0') ShowErrorReport(QString::fromStdString(refused.what()));
    if (refused.Field) {
      refused.Field->setFocus(Qt::OtherFocusReason);
      if (auto* line = qobject_cast<QLineEdit*>(refused.Field)) line->selectAll();
    }
    return;
  } catch (const std::exception& refused) {
    ShowErrorReport(QString::fromUtf8(refused.what()));
    return;
  }
  QDialog::accept();
}

void TFieldsDialog::done(int result) {
  // Cancelled or not, what was typed is there the next time.
  if (kept_)
    for (const QLineEdit* line : lines_) kept_->insert(line->objectName(), line->text());
  qApp->removeEventFilter(this);
  if (heldKey_) new TKeySwallower(std::exchange(heldKey_, 0));
  QDialog::done(result);
}

}  // namespace sferion
