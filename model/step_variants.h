// The variants of the acceleration pass and the choice between them. One table holds them,
// fastest first; SFERION_STEP, the automatic choice, the tests and the benchmarks all read
// it, so a new variant is a new row.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "model/bodies.h"

namespace sferion {

enum class TStepVariant { X87, Avx2, Avx512 };

// Adds into `acc` (zero on entry) the gravity at `positions`, or returns false, leaving `acc`
// as it was, for a set that only the extended code evaluates.
using TGravityPass = bool (*)(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc);

struct TStepVariantEntry {
  TStepVariant Variant;
  std::string_view Name;  // as SFERION_STEP gives it
  bool (*Supported)();    // whether this build and processor can run it
  TGravityPass Pass;
  TGravityPass PassOnTwoThreads;  // the same bits from two threads; null for the extended code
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

// How many threads the fast passes use: one, two, or two only where they pay, in sets of
// TwoThreadsFrom bodies or more whose steps come back to back (TStepsInARow).
enum class TStepThreads { One, Two, WhereTheyPay };
inline constexpr std::size_t TwoThreadsFrom = 160;

// SFERION_THREADS=1 or 2 forces one thread or two; unset or empty, two threads go where
// they pay, except that a variant forced with SFERION_STEP runs on one thread, as it always
// has. Chosen once per run; throws std::runtime_error for another value.
TStepThreads ChosenStepThreads();
// The same choice for given values of SFERION_THREADS and SFERION_STEP.
TStepThreads ChooseStepThreads(const char* threads, const char* step);

// While one lives on a thread, the steps that thread takes come back to back: the runner, the
// window at ×2 and more. A second thread pays only then: between steps a frame apart it has
// gone to sleep, and waking it costs more than it saves.
class TStepsInARow {
 public:
  TStepsInARow();
  ~TStepsInARow();
  TStepsInARow(const TStepsInARow&) = delete;
  TStepsInARow& operator=(const TStepsInARow&) = delete;
};

// The threads a fast pass over `bodies` bodies takes under `setting`, on this thread now; the
// first under the chosen setting.
int PassThreads(std::size_t bodies);
int PassThreads(TStepThreads setting, std::size_t bodies);

}  // namespace sferion
