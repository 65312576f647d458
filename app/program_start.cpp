#include "app/program_start.h"

#include <QSurfaceFormat>

#include "model/fp_environment.h"
#include "view/drawing_surface.h"

namespace sferion {

void PrepareProgramStart() {
  SetFloatingPointEnvironment();
  QSurfaceFormat::setDefaultFormat(RequestedSurfaceFormat());
}

}  // namespace sferion
