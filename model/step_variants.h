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
// The same on `threads` threads, with the same bits.
using TThreadedGravityPass = bool (*)(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc, int threads);

struct TStepVariantEntry {
  TStepVariant Variant;
  std::string_view Name;  // as SFERION_STEP gives it
  bool (*Supported)();    // whether this build and processor can run it
  TGravityPass Pass;
  TThreadedGravityPass PassOnThreads;  // null for the extended code, which runs on one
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

// How many threads the fast passes use: a number forced, or as many as pay (Automatic). More
// than one may pay in sets of TwoThreadsFrom bodies or more whose steps come back to back
// (TStepsInARow); whether they do is then measured as the steps go (TThreadTrial).
struct TStepThreads {
  int Forced = 0;  // 0: automatic
  bool Automatic() const { return Forced == 0; }
  friend bool operator==(const TStepThreads&, const TStepThreads&) = default;
};
inline constexpr TStepThreads AutomaticThreads{};
inline constexpr std::size_t TwoThreadsFrom = 160;
inline constexpr int MaxForcedThreads = 1024;

// SFERION_THREADS=1, 2, … forces that many threads for every set and rhythm (no more than the
// processors the program may run on; the rest wait their turn); unset or empty, the threads
// go where they pay, except that a variant forced with SFERION_STEP runs on one thread, as it
// always has. Chosen once per run; throws std::runtime_error for another value.
TStepThreads ChosenStepThreads();
// The same choice for given values of SFERION_THREADS and SFERION_STEP.
TStepThreads ChooseStepThreads(const char* threads, const char* step);

// While one lives on a thread, the steps that thread takes come back to back: the runner, the
// window at ×2 and more. More threads pay only then: between steps a frame apart the helpers
// have gone to sleep, and waking them costs more than they save.
class TStepsInARow {
 public:
  TStepsInARow();
  ~TStepsInARow();
  TStepsInARow(const TStepsInARow&) = delete;
  TStepsInARow& operator=(const TStepsInARow&) = delete;
};

// The threads a fast pass over `bodies` bodies may take under `setting`, on this thread now;
// the first under the chosen setting. `offered`: the processors the program may run on.
int PassThreads(std::size_t bodies);
int PassThreads(TStepThreads setting, std::size_t bodies, int offered);

// Whether more threads pay, found by trying: a few passes on one thread and on `threads` in
// turn, then the faster for many passes, then a trial again. They pay on a processor with
// cores to spare; where other programs keep the cores busy, a helper gets little time and
// the caller waits for it. Each pass of a trial runs alone, so neither setting's threads run
// during the other's passes; the medians are compared, so that a pass another program
// interrupted counts for little; more threads must be clearly faster to be chosen. A trial
// costs where more threads lose: it ends at the first pass on more threads that is far slower
// than the pass on one before it, and while one thread keeps winning, the trials come ever
// further apart.
class TThreadTrial {
 public:
  static constexpr unsigned TrialPasses = 8;  // half on one thread, half on more
  static constexpr unsigned PassesBetweenTrials = 400;
  static constexpr unsigned LongestBetweenTrials = 16 * PassesBetweenTrials;
  static constexpr double Margin = 0.9;        // more threads' median below this share of one's
  static constexpr double GiveUpBeyond = 1.5;  // a pass on more threads this much slower than one ends the trial

  // The threads for the next pass over `bodies` bodies, 1 or `threads`; another number of
  // bodies or of threads starts a trial.
  int Next(std::size_t bodies, int threads);
  // What that pass took.
  void Took(std::size_t bodies, int threads, double seconds);
  // The passes after the current trial until the next one.
  unsigned Between() const { return between_; }

 private:
  std::size_t bodies_ = 0;
  int threads_ = 0;
  unsigned pass_ = 0;  // since the trial began
  unsigned between_ = PassesBetweenTrials;
  double seconds_[2][TrialPasses / 2] = {};
  int chosen_ = 1;
};

}  // namespace sferion
