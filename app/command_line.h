// The program's command line: sferion [--lang ru|en] [FILE.nb].
#pragma once

#include <QString>
#include <QStringList>

namespace sferion {

struct TStartOptions {
  QString File;      // loaded and committed at start, as Load followed by OK
  QString Language;  // "ru", "en", or empty for the one last chosen
};

// The value given with --lang, or empty: read before the rest, so that the help and the
// complaints about the command line are in the language chosen.
QString LanguageArgument(const QStringList& arguments);

// --help and --version print and end the program with status 0; an unknown option or a
// language other than ru and en prints why and ends it with status 1.
TStartOptions ParseCommandLine(const QStringList& arguments);

}  // namespace sferion
