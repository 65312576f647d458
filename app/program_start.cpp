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
  std::optional<QString> problem;
  try {
    ChosenStepVariant();
  } catch (const std::exception& error) {
    // A choice that failed is made again at its next use, so without the variable it falls
    // to the processor, and stays made.
    qunsetenv("SFERION_STEP");
    ChosenStepVariant();
    problem = QString::fromUtf8(error.what());
  }
  try {
    ChosenStepThreads();
  } catch (const std::exception& error) {
    qunsetenv("SFERION_THREADS");
    ChosenStepThreads();
    problem = (problem ? *problem + "\n" : QString()) + QString::fromUtf8(error.what());
  }
  return problem;
}

}  // namespace sferion
