#include "app/fields_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/error_report.h"

namespace sferion {

TFieldsDialog::TFieldsDialog(QWidget* parent, const QString& title, const QString& objectName) : QDialog(parent) {
  // A tool window over its parent, as the table is over the main window.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setObjectName(objectName);
  setWindowTitle(title);
  if (parent) setFont(parent->font());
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

void TFieldsDialog::AddField(const QString& label, QWidget* field) { form_->addRow(label, field); }

void TFieldsDialog::accept() {
  try {
    if (Check) Check();
  } catch (const TFieldError& refused) {
    ShowErrorReport(QString::fromStdString(refused.what()));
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
  QDialog::done(result);
}

}  // namespace sferion
