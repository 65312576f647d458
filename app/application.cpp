#include "app/application.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/error_report.h"
#include "app/settings.h"
#include "sferion_version.h"

namespace sferion {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName("Sferion");
  setApplicationName("sferion");
  setApplicationVersion(SFERION_VERSION);
  setDesktopFileName("io.github.sferion.Sferion");
  qtTexts_ = new QTranslator(this);
  ownTexts_ = new QTranslator(this);
  SetLanguage("ru");
}

void TApplication::SetLanguage(const QString& language) {
  language_ = language == "en" ? "en" : "ru";
  removeTranslator(qtTexts_);
  removeTranslator(ownTexts_);
  // The interface is Russian whatever the user's locale, and so are Qt's own dialogs and
  // buttons; English comes from our own translation. The table's number texts follow the user's
  // regional settings in either language; the numbers read elsewhere follow the language.
  if (language_ == "ru") {
    if (qtTexts_->load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      installTranslator(qtTexts_);
  } else if (ownTexts_->load(":/i18n/sferion_en.qm")) {
    installTranslator(ownTexts_);
  }
  // The name that message boxes carry in their title.
  setApplicationDisplayName(translate("TForm1", "Сферион"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  ReportErrors([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

QString StartLanguage(const QString& fromCommandLine) {
  if (!fromCommandLine.isEmpty()) return fromCommandLine;
  return TSettings::Load().Language;
}

const TNumberStyle& InterfaceNumbers() {
  const auto* application = dynamic_cast<const TApplication*>(QCoreApplication::instance());
  return NumberStyle(application ? application->Language().toStdString() : std::string());
}

}  // namespace sferion
