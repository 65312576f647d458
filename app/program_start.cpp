#include "app/program_start.h"

#include <QSurfaceFormat>

#include "view/drawing_surface.h"
#include "model/fp_environment.h"

namespace sferion {

void PrepareProgramStart() {
  SetFloatingPointEnvironment();
  QSurfaceFormat::setDefaultFormat(RequestedSurfaceFormat());
}

}  // namespace sferion
