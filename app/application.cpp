#include "application.h"

#include <new>
#include <stdexcept>

#include "error_report.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("sferion");
  setApplicationDisplayName(QStringLiteral("Сферион"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    ShowErrorReport(QStringLiteral("Out of memory"));
  } catch (const std::exception& error) {
    ShowErrorReport(QString::fromUtf8(error.what()));
  }
  return false;
}
