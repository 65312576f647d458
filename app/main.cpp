#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "app/command_line.h"
#include "app/error_report.h"
#include "app/program_start.h"
#include "app/unit1.h"
#include "data/file_replacement.h"

using namespace sferion;

int main(int argc, char** argv) {
  PrepareProgramStart();
  RemoveTemporariesOnSignals();
  TApplication application(argc, argv);
  application.SetLanguage(StartLanguage(LanguageArgument(application.arguments())));
  const TStartOptions options = ParseCommandLine(application.arguments());
  const std::optional<QString> stepProblem = SettleStepVariant();
  TForm1 form;
  Form1 = &form;
  form.RestoreSettings();
  form.show();
  if (stepProblem) ShowErrorReport(*stepProblem);
  if (!options.File.isEmpty()) form.OpenFromCommandLine(options.File);
  const int status = application.exec();
  form.SaveSettings();
  // All that outlives the run is written by now: the settings here, every file at its own
  // command. The rest (the GL surface and its driver, the charts, the link to the display)
  // the system takes back at once, where taking it down piece by piece keeps the user
  // waiting on a program already closed.
  std::fflush(nullptr);
  std::_Exit(status);
}
