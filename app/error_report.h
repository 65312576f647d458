// How an error that no handler caught reaches the user: a message box captioned with the
// application's title, with an error icon and an OK button. The program then goes on.
#pragma once

#include <QString>
#include <functional>

namespace sferion {

// The message with a full stop appended when its last character comes after "." in the
// character table, so "…value" gets one and "…!" or "…." do not.
QString ErrorReportText(const QString& message);

void ShowErrorReport(const QString& message);

// Runs a handler and reports what it throws, so that the error is shown where it arose and
// does not travel through the toolkit's frames. The application object catches the rest.
void ReportErrors(const std::function<void()>& handler);

}  // namespace sferion
