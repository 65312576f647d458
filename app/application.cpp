#include "application.h"

#include "error_report.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("sferion");
  setApplicationDisplayName(QStringLiteral("Сферион"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  ReportErrors([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}
