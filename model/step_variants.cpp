/*
 * Lists the acceleration-pass variants in one table and turns SFERION_STEP and SFERION_THREADS
 * into a variant and a thread setting, each settled once per run in a function-local static.
 * PassThreads grants threads from that setting and a per-thread count of live TStepsInARow guards.
 * TThreadTrial alternates passes on one thread and on more; Next names each pass's threads, and
 * only Took moves the trial on.
 */
#include "model/step_variants.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/gravity.h"
#include "model/gravity_filtered.h"
#include "model/pass_threads.h"

namespace sferion {

namespace {

bool AlwaysSupported() { return true; }

bool ExtendedPass(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  AccumulateGravityX87(bodies, positions, acc);
  return true;
}

// Adapts a threaded pass to TGravityPass by running it on one thread.
template <TThreadedGravityPass Pass>
bool OnOneThread(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  return Pass(bodies, positions, acc, 1);
}

// ChooseStepVariant takes the first supported row, so the order fixes the automatic choice.
constexpr TStepVariantEntry Variants[] = {
    {TStepVariant::Avx512, "avx512", ProcessorRunsAvx512, OnOneThread<AccumulateGravityAvx512>,
     AccumulateGravityAvx512},
    {TStepVariant::Avx2, "avx2", ProcessorRunsAvx2, OnOneThread<AccumulateGravityAvx2>, AccumulateGravityAvx2},
    {TStepVariant::X87, "x87", AlwaysSupported, ExtendedPass, nullptr},
};
static_assert(std::end(Variants)[-1].Variant == TStepVariant::X87,
              "the extended code comes last: the automatic choice and every fallback end there");

// "avx2 or x87": the names of the variants, or of those this processor supports.
std::string Choices(bool supportedOnly) {
  std::vector<std::string_view> names;
  for (const TStepVariantEntry& entry : Variants)
    if (!supportedOnly || entry.Supported()) names.push_back(entry.Name);
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Gives "avx512, avx2 or x87": commas between, "or" before the last.
    if (k > 0) text += k + 1 < names.size() ? ", " : " or ";
    text += names[k];
  }
  return text;
}

}  // namespace

std::span<const TStepVariantEntry> StepVariants() { return Variants; }

const TStepVariantEntry& EntryOf(TStepVariant variant) {
  // No end check: each enumerator has a row, so the search always finds one.
  return *std::find_if(std::begin(Variants), std::end(Variants),
                       [variant](const TStepVariantEntry& entry) { return entry.Variant == variant; });
}

bool Supports(TStepVariant variant) { return EntryOf(variant).Supported(); }

TStepVariant ParseStepVariant(std::string_view name) {
  const std::string prefix = "SFERION_STEP=" + std::string(name) + ": ";
  for (const TStepVariantEntry& entry : Variants) {
    if (entry.Name != name) continue;
    if (!entry.Supported()) throw std::runtime_error(prefix + "this processor cannot run it; choose " + Choices(true));
    return entry.Variant;
  }
  throw std::runtime_error(prefix + "not a step; choose " + Choices(false));
}

TStepVariant ChooseStepVariant(const char* forced) {
  // Never reaches the end: the last row, x87, is always supported.
  if (forced && *forced) return ParseStepVariant(forced);
  return std::find_if(std::begin(Variants), std::end(Variants),
                      [](const TStepVariantEntry& entry) { return entry.Supported(); })
      ->Variant;
}

TStepVariant ChosenStepVariant() {
  // Initialised on the first call only; if that throws, the next call tries again.
  static const TStepVariant chosen = ChooseStepVariant(std::getenv("SFERION_STEP"));
  return chosen;
}

TStepThreads ChooseStepThreads(const char* threads, const char* step) {
  const std::string_view value = threads ? threads : "";
  if (value.empty()) return step && *step ? TStepThreads{1} : AutomaticThreads;
  int count = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
  // The whole value must be digits in range: "4x", " 4", 0 and 1025 all throw.
  if (error != std::errc() || end != value.data() + value.size() || count < 1 || count > MaxForcedThreads)
    throw std::runtime_error("SFERION_THREADS=" + std::string(value) +
                             ": not a number of threads; choose a whole number from 1 to " +
                             std::to_string(MaxForcedThreads) + ", or leave it unset");
  return {count};
}

TStepThreads ChosenStepThreads() {
  static const TStepThreads chosen = ChooseStepThreads(std::getenv("SFERION_THREADS"), std::getenv("SFERION_STEP"));
  return chosen;
}

namespace {

thread_local int stepsInARow = 0;

}  // namespace

TStepsInARow::TStepsInARow() { ++stepsInARow; }
TStepsInARow::~TStepsInARow() { --stepsInARow; }

int PassThreads(std::size_t bodies) { return PassThreads(ChosenStepThreads(), bodies, ProcessorsOffered()); }

int PassThreads(TStepThreads setting, std::size_t bodies, int offered) {
  if (!setting.Automatic()) return setting.Forced;
  // E.g. 200 bodies, 8 processors offered, a guard alive on this thread: 8; with 100 bodies or no
  // guard: 1.
  return offered > 1 && bodies >= TwoThreadsFrom && stepsInARow > 0 ? offered : 1;
}

int TThreadTrial::Next(std::size_t bodies, int threads) {
  // Another body or thread count restarts the trial and the shortest interval.
  if (bodies != bodies_ || threads != threads_) {
    bodies_ = bodies;
    threads_ = threads;
    pass_ = 0;
    between_ = PassesBetweenTrials;
  }
  // During a trial odd passes take `threads`, even ones 1 (0, 2, 4, 6 on one); afterwards the
  // chosen setting.
  return pass_ < TrialPasses && pass_ % 2 ? threads : pass_ < TrialPasses ? 1 : chosen_;
}

namespace {

// The median of the trial's passes on one setting: the mean of the middle two.
double Median(double (&seconds)[TThreadTrial::TrialPasses / 2]) {
  constexpr std::size_t n = TThreadTrial::TrialPasses / 2;
  std::sort(std::begin(seconds), std::end(seconds));
  return (seconds[(n - 1) / 2] + seconds[n / 2]) / 2;
}

}  // namespace

void TThreadTrial::Took(std::size_t bodies, int threads, double seconds) {
  if (bodies != bodies_ || (threads != 1 && threads != threads_)) return;
  if (pass_ < TrialPasses) {
    // Even passes fill row 0 (one thread), odd ones row 1, at pass/2.
    seconds_[pass_ % 2][pass_ / 2] = seconds;
    // A pass on more threads far slower than the pass on one before it: a helper lost its
    // processor while it held part of the work. More threads lose here; the trial ends at once.
    const bool lost = pass_ % 2 == 1 && seconds > GiveUpBeyond * seconds_[0][pass_ / 2];
    if (lost || pass_ + 1 == TrialPasses) {
      const bool more = !lost && Median(seconds_[1]) < Margin * Median(seconds_[0]);
      // Where more threads lost, they lose again for a while: the next trial comes later.
      between_ = more || chosen_ > 1 ? PassesBetweenTrials : std::min(2 * between_, LongestBetweenTrials);
      // between_ above read the previous choice: the interval doubles, 400, 800, … up to 6400,
      // only when one thread wins and was already the choice.
      chosen_ = more ? threads_ : 1;
      // Jumps to the trial's last pass, so the increment below starts the interval.
      pass_ = TrialPasses - 1;
    }
  }
  // After TrialPasses + between_ passes, e.g. 8 + 400, a new trial begins.
  if (++pass_ >= TrialPasses + between_) pass_ = 0;
}

}  // namespace sferion
