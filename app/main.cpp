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
  Form1 = nullptr;
  return status;
}
