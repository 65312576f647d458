// The application object: every event passes through here, so an error that escapes a
// handler is caught and reported instead of ending the program.
#pragma once

#include <QApplication>

namespace sferion {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace sferion
