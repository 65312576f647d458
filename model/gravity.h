// The acceleration pass of the step, in the variants the processor offers. Every variant
// gives the same bits as the extended-precision code; the fast ones decide each rounding in
// double precision where that is provably enough, and fall back to the extended code where
// it is not.
#pragma once

#include "model/bodies.h"
#include "model/step_variants.h"

namespace sferion {

// Adds into `acc` (zero on entry, one entry per body) the gravity of every other body at
// `positions`, one contribution at a time in ascending order of the partner, rounded to
// single after each: the acceleration pass as the step defines it.
// On as many threads as PassThreads says; where that is automatic, on as many as a trial finds
// to pay.
void AccumulateGravity(TStepVariant variant, const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc);
// On `threads` threads: the same bits.
void AccumulateGravity(TStepVariant variant, int threads, const TAstrels& bodies, const T3DPoint* positions,
                       T3DPoint* acc);

// The extended-precision code, the reference for every other variant.
void AccumulateGravityX87(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc);

// AdvanceBodies with the acceleration passes of `variant`: the same bits whichever it is, on
// the threads the chosen setting gives (and the trial where it is automatic), or on `threads`.
void AdvanceBodiesWith(TStepVariant variant, TAstrels& bodies, float dt);
void AdvanceBodiesWith(TStepVariant variant, int threads, TAstrels& bodies, float dt);
// AdvanceBodies with `pass` for its accelerations, and the extended code where it refuses a set.
void AdvanceBodiesWithPass(TGravityPass pass, TAstrels& bodies, float dt);

}  // namespace sferion
