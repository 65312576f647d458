// The variants of the acceleration pass and the choice between them. One table holds them,
// fastest first; SFERION_STEP, the automatic choice, the tests and the benchmarks all read
// it, so a new variant is a new row.
#pragma once

#include <span>
#include <string_view>

#include "model/bodies.h"

namespace sferion {

enum class TStepVariant { X87, Avx2 };

// Adds into `acc` (zero on entry) the gravity at `positions`, or returns false, leaving `acc`
// as it was, for a set that only the extended code evaluates.
using TGravityPass = bool (*)(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc);

struct TStepVariantEntry {
  TStepVariant Variant;
  std::string_view Name;  // as SFERION_STEP gives it
  bool (*Supported)();    // whether this build and processor can run it
  TGravityPass Pass;
};

// Fastest first. The extended code comes last: every processor runs it, and every other
// variant falls back to it.
std::span<const TStepVariantEntry> StepVariants();
const TStepVariantEntry& EntryOf(TStepVariant variant);

bool Supports(TStepVariant variant);

// The variant SFERION_STEP names (avx512, avx2 or x87), or else the fastest this processor
// supports. Chosen once per run. Throws std::runtime_error with a clear message for a name
// it does not know or a variant this build or processor cannot run.
TStepVariant ChosenStepVariant();
// The same choice for a given value of SFERION_STEP; null or empty leaves it to the processor.
TStepVariant ChooseStepVariant(const char* forced);
TStepVariant ParseStepVariant(std::string_view name);

}  // namespace sferion
