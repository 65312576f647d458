// The acceleration pass of the step, in the variants the processor offers. Every variant
// gives the same bits as the extended-precision code; the fast ones decide each rounding in
// double precision where that is provably enough, and fall back to the extended code where
// it is not.
#pragma once

#include <string_view>

#include "model/bodies.h"

namespace sferion {

enum class TStepVariant { X87, Avx2 };

// Adds into `acc` (zero on entry, one entry per body) the gravity of every other body at
// `positions`, one contribution at a time in ascending order of the partner, rounded to
// single after each: the acceleration pass as the step defines it.
void AccumulateGravity(TStepVariant variant, const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc);

// The extended-precision code, the reference for every other variant.
void AccumulateGravityX87(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc);

// The filtered AVX2 evaluation. Returns false, and leaves `acc` as it was, for a set that
// only the extended code evaluates: a position or mass that is not finite, or two bodies at
// one place.
bool AccumulateGravityAvx2(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc);

bool Supports(TStepVariant variant);

// AdvanceBodies with the acceleration passes of `variant`: the same bits whichever it is.
void AdvanceBodiesWith(TStepVariant variant, TAstrels& bodies, float dt);

// The variant SFERION_STEP names (avx512, avx2 or x87), or else the fastest this processor
// supports. Chosen once per run. Throws std::runtime_error with a clear message for a name
// it does not know or a variant this build or processor cannot run.
TStepVariant ChosenStepVariant();
TStepVariant ParseStepVariant(std::string_view name);

}  // namespace sferion
