// The application object: every event passes through here, so an error that escapes a
// handler is caught and reported instead of ending the program. It also carries the
// program's names, for the settings, and the language of its interface.
#pragma once

#include <QApplication>
#include <QString>

#include "data/readable_number.h"

class QTranslator;

namespace sferion {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // "ru", the designed interface, or "en". The texts that the design gives verbatim stay as
  // they are in both; everything else, Qt's own dialogs included, follows the choice.
  void SetLanguage(const QString& language);
  const QString& Language() const { return language_; }

 private:
  QTranslator* qtTexts_;
  QTranslator* ownTexts_;
  QString language_;
};

// How the numbers a person reads are written: in the interface's language, whatever the
// system's locale says (the body table and the observer fields keep the design's own texts).
const TNumberStyle& InterfaceNumbers();

// The language chosen with --lang, or else the one last chosen, or else Russian.
QString StartLanguage(const QString& fromCommandLine);

}  // namespace sferion
