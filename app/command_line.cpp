/*
 * Reads the command line twice. LanguageArgument picks out --lang alone, without complaining about
 * anything else, so a language can be chosen first; ParseCommandLine then does the full parse with
 * translated help and ends the program on a bad language or more than one file.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace sferion {

QString LanguageArgument(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption language("lang", QString(), "ru|en");
  parser.addOption(language);
  parser.parse(arguments);  // the other options are the full parse's concern
  return parser.value(language);
}

TStartOptions ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QCoreApplication::translate("CommandLine", "Сферион: гравитационная задача N тел в трёх измерениях."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption language(
      "lang", QCoreApplication::translate("CommandLine", "Язык интерфейса: ru или en (запоминается)."), "ru|en");
  parser.addOption(language);
  parser.addPositionalArgument(
      "FILE.nb", QCoreApplication::translate("CommandLine", "Файл исходных данных: загрузить и принять."), "[FILE.nb]");
  // process handles --help, --version and unknown options itself and ends the program before any
  // value below is read.
  parser.process(arguments);
  TStartOptions options;
  options.Language = parser.value(language);
  // An empty value passes, which leaves the choice to the remembered language; any other value but
  // ru or en ends the program with status 1.
  if (!options.Language.isEmpty() && options.Language != "ru" && options.Language != "en") {
    std::fprintf(stderr, "%s\n", qPrintable(QCoreApplication::translate("CommandLine", "--lang: ru или en")));
    std::exit(1);
  }
  // More than one file shows the help and ends the program with status 1.
  if (parser.positionalArguments().size() > 1) parser.showHelp(1);
  if (!parser.positionalArguments().isEmpty()) options.File = parser.positionalArguments().first();
  return options;
}

}  // namespace sferion
