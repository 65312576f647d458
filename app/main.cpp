#include <QFont>
#include <QSurfaceFormat>

#include "application.h"
#include "drawing_surface.h"
#include "fp_environment.h"
#include "unit1.h"

int main(int argc, char** argv) {
  SetFloatingPointEnvironment();
  QSurfaceFormat::setDefaultFormat(RequestedSurfaceFormat());
  TApplication application(argc, argv);
  TForm1 form;
  Form1 = &form;
  form.show();
  const int status = application.exec();
  Form1 = nullptr;
  return status;
}
