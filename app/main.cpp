#include "app/application.h"
#include "app/program_start.h"
#include "app/unit1.h"
#include "data/file_replacement.h"

using namespace sferion;

int main(int argc, char** argv) {
  PrepareProgramStart();
  RemoveTemporariesOnSignals();
  TApplication application(argc, argv);
  TForm1 form;
  Form1 = &form;
  form.show();
  const int status = application.exec();
  Form1 = nullptr;
  return status;
}
