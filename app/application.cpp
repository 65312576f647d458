#include "app/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/error_report.h"

namespace sferion {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("sferion");
  setApplicationDisplayName(QStringLiteral("Сферион"));
  // The interface is Russian whatever the user's language, and so are Qt's own dialogs and
  // buttons. Number texts still follow the user's regional settings.
  auto* qtTexts = new QTranslator(this);
  if (qtTexts->load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(qtTexts);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  ReportErrors([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace sferion
