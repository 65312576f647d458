/*
 * Turns a caught error into a modal critical message box over the active window, then resets the
 * floating-point environment before the program goes on.
 */
#include "app/error_report.h"

#include <QApplication>
#include <QMessageBox>
#include <new>
#include <stdexcept>

#include "model/fp_environment.h"

namespace sferion {

QString ErrorReportText(const QString& message) {
  // The comparison is by character code: a message ending in a digit or a letter gets a full stop,
  // and one ending in ")" does not.
  if (!message.isEmpty() && message.back() > QChar('.')) return message + '.';
  return message;
}

void ShowErrorReport(const QString& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), ErrorReportText(message),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.setObjectName("ErrorReport");
  box.exec();
  // A failing handler may have left the floating-point environment changed.
  SetFloatingPointEnvironment();
}

void ReportErrors(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    // Out-of-memory errors are shown with a fixed text instead of their own; other std::exception
    // types show what() as UTF-8, and anything else goes on to the caller.
    ShowErrorReport(QStringLiteral("Out of memory"));
  } catch (const std::exception& error) {
    ShowErrorReport(QString::fromUtf8(error.what()));
  }
}

}  // namespace sferion
