#include "app/program_start.h"

#include <QSurfaceFormat>
#include <QtGlobal>
#include <exception>

#include "model/fp_environment.h"
#include "model/step_variants.h"
#include "view/drawing_surface.h"

namespace sferion {

void PrepareProgramStart() {
  SetFloatingPointEnvironment();
  QSurfaceFormat::setDefaultFormat(RequestedSurfaceFormat());
}

std::optional<QString> SettleStepVariant() {
  try {
    ChosenStepVariant();
    return std::nullopt;
  } catch (const std::exception& error) {
    // A choice that failed is made again at its next use, so without the variable it falls
    // to the processor, and stays made.
    qunsetenv("SFERION_STEP");
    ChosenStepVariant();
    return QString::fromUtf8(error.what());
  }
}

}  // namespace sferion
