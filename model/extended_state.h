// The state of a run kept in extended precision between steps, and the same
// predictor-corrector step as AdvanceBodies with nothing rounded to single on the way.
//
// The records store places and speeds as singles. A coordinate then moves only when its
// change in a step exceeds half a unit in its last place (about 500 km at Neptune's
// distance), so a careful small step can leave a slow, far body standing still. Kept in
// extended precision the same scheme shows its own second-order error instead.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "model/bodies.h"

namespace sferion {

// The precision of a run's state: the records' singles after every step, as the step is
// defined, or extended precision, from which singles are made only for the records.
enum class TPrecision { Single, Extended };

// "single" and "extended": the names the runner takes and reports.
std::string_view PrecisionName(TPrecision precision);

struct TPhase {
  long double P[3] = {};  // m
  long double V[3] = {};  // m/s
};

using TPhases = std::vector<TPhase>;

TPhases PhasesOf(const TAstrels& bodies);  // exact: every single is an extended value
// Each place and speed rounded once to the record's single; nothing else changes.
void StoreSingles(const TPhases& phases, TAstrels& bodies);

struct TExtendedPassEntry;

// One step of dt: predictor, corrector and the mean of the two accelerations, as
// AdvanceBodies computes them, in extended precision throughout. The masses are the records'.
// Each pair's pull is formed in double precision (model/extended_gravity.h), on the threads
// that pay; the bits are the same on every processor and any number of threads.
void AdvanceExtended(TPhases& phases, const TAstrels& bodies, long double dt);
// The same step with a given pass on `threads` threads: the same bits.
void AdvanceExtendedWith(const TExtendedPassEntry& pass, int threads, TPhases& phases, const TAstrels& bodies,
                         long double dt);
// The same scheme with every pull in extended precision, pair by pair, on the x87 unit: the
// reference the double passes are judged against.
void AdvanceExtendedX87(TPhases& phases, const TAstrels& bodies, long double dt);

}  // namespace sferion
