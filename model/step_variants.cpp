#include "model/step_variants.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/gravity.h"
#include "model/gravity_filtered.h"

namespace sferion {

namespace {

bool AlwaysSupported() { return true; }

bool ExtendedPass(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  AccumulateGravityX87(bodies, positions, acc);
  return true;
}

constexpr TStepVariantEntry Variants[] = {
    {TStepVariant::Avx512, "avx512", ProcessorRunsAvx512, AccumulateGravityAvx512, AccumulateGravityAvx512OnTwoThreads},
    {TStepVariant::Avx2, "avx2", ProcessorRunsAvx2, AccumulateGravityAvx2, AccumulateGravityAvx2OnTwoThreads},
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
    if (k > 0) text += k + 1 < names.size() ? ", " : " or ";
    text += names[k];
  }
  return text;
}

}  // namespace

std::span<const TStepVariantEntry> StepVariants() { return Variants; }

const TStepVariantEntry& EntryOf(TStepVariant variant) {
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
  if (forced && *forced) return ParseStepVariant(forced);
  return std::find_if(std::begin(Variants), std::end(Variants),
                      [](const TStepVariantEntry& entry) { return entry.Supported(); })
      ->Variant;
}

TStepVariant ChosenStepVariant() {
  static const TStepVariant chosen = ChooseStepVariant(std::getenv("SFERION_STEP"));
  return chosen;
}

TStepThreads ChooseStepThreads(const char* threads, const char* step) {
  const std::string_view value = threads ? threads : "";
  if (value == "1") return TStepThreads::One;
  if (value == "2") return TStepThreads::Two;
  if (!value.empty())
    throw std::runtime_error("SFERION_THREADS=" + std::string(value) + ": not a number of threads; choose 1 or 2");
  return step && *step ? TStepThreads::One : TStepThreads::WhereTheyPay;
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

int PassThreads(std::size_t bodies) { return PassThreads(ChosenStepThreads(), bodies); }

int TThreadTrial::Next(std::size_t bodies) {
  if (bodies != bodies_) {
    bodies_ = bodies;
    pass_ = 0;
  }
  if (pass_ == 0) seconds_[0] = seconds_[1] = 0;
  return pass_ < TrialPasses ? 1 + pass_ % 2 : chosen_;
}

void TThreadTrial::Took(std::size_t bodies, int threads, double seconds) {
  if (bodies != bodies_) return;
  if (pass_ < TrialPasses) {
    seconds_[threads > 1] += seconds;
    if (pass_ + 1 == TrialPasses) chosen_ = seconds_[1] < Margin * seconds_[0] ? 2 : 1;
  }
  pass_ = (pass_ + 1) % (TrialPasses + PassesBetweenTrials);
}

int PassThreads(TStepThreads setting, std::size_t bodies) {
  switch (setting) {
    case TStepThreads::One:
      return 1;
    case TStepThreads::Two:
      return 2;
    case TStepThreads::WhereTheyPay:
      break;
  }
  static const bool severalCores = std::thread::hardware_concurrency() > 1;
  return severalCores && bodies >= TwoThreadsFrom && stepsInARow > 0 ? 2 : 1;
}

}  // namespace sferion
