#include "program_start.h"

#include <QSurfaceFormat>

#include "drawing_surface.h"
#include "fp_environment.h"

void PrepareProgramStart() {
  SetFloatingPointEnvironment();
  QSurfaceFormat::setDefaultFormat(RequestedSurfaceFormat());
}
