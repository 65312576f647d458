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

// How many threads the fast passes use: one, two, or two only where they pay. Two may pay
// in sets of TwoThreadsFrom bodies or more whose steps come back to back (TStepsInARow);
// whether they do is then measured as the steps go (TThreadTrial).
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

// The threads a fast pass over `bodies` bodies may take under `setting`, on this thread now;
// the first under the chosen setting.
int PassThreads(std::size_t bodies);
int PassThreads(TStepThreads setting, std::size_t bodies);

// Whether a second thread pays, found by trying: a few passes on one thread and on two in
// turn, then the faster for many passes, then a trial again. A second thread pays on a
// processor with a core to spare; where other work takes that core, as on a machine shared
// by several people, the helper gets little time and only slows the caller, which waits for
// it. Two threads must be clearly faster to be chosen.
class TThreadTrial {
 public:
  static constexpr unsigned TrialPasses = 8;  // half on one thread, half on two
  static constexpr unsigned PassesBetweenTrials = 400;
  static constexpr double Margin = 0.9;  // two threads' time below this share of one's

  // The threads for the next pass over `bodies` bodies; another number of bodies starts a trial.
  int Next(std::size_t bodies);
  // What that pass took.
  void Took(std::size_t bodies, int threads, double seconds);

 private:
  std::size_t bodies_ = 0;
  unsigned pass_ = 0;  // since the trial began
  double seconds_[2] = {};
  int chosen_ = 1;
};

}  // namespace sferion
