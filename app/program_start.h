// What has to be in place before the application object exists: the floating-point
// environment of the whole run and the format of the drawing surface; and what is settled
// once before the window runs anything.
#pragma once

#include <QString>
#include <optional>

namespace sferion {

void PrepareProgramStart();

// The variant of the step and its threads, chosen once for the run. A name in SFERION_STEP
// that is unknown, or that this build or processor cannot run, or a SFERION_THREADS other
// than 1 or 2, gives back the step's own message for it, to be said once, and the run takes
// the automatic choice: otherwise every frame would fail on it again.
std::optional<QString> SettleStepVariant();

}  // namespace sferion
