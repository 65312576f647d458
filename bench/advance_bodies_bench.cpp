#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "model/advance_bodies.h"
#include "model/extended_state.h"
#include "model/fp_environment.h"
#include "model/gravity.h"
#include "reference_step.h"
#include "test_bodies.h"

using namespace sferion;

namespace {

template <void (*Step)(TAstrels&, float)>
void BM_Step(benchmark::State& state) {
  SetFloatingPointEnvironment();
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const TAstrels start = RandomCluster(n, 42);
  TAstrels bodies = start;
  for (auto _ : state) {
    Step(bodies, 600);
    benchmark::DoNotOptimize(bodies.data());
    benchmark::ClobberMemory();
  }
  const double pairsPerStep = 2.0 * n * (n - 1) / 2;  // two passes over every pair
  state.counters["pairs"] = pairsPerStep;
  // Seconds per pair evaluation, shown with an SI prefix (n for nanoseconds).
  state.counters["per_pair"] = benchmark::Counter(pairsPerStep * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void AdvanceBodiesStep(TAstrels& bodies, float dt) { AdvanceBodies(bodies, dt); }

// A variant against the extended code, interleaved step by step on the same bodies so
// that a noisy machine slows both alike: "ratio" is the variant's time over the extended
// code's.
void BM_StepRatio(benchmark::State& state) {
  SetFloatingPointEnvironment();
  const TStepVariant variant = static_cast<TStepVariant>(state.range(1));
  state.SetLabel(std::string(EntryOf(variant).Name));
  if (!Supports(variant)) {
    state.SkipWithError("this processor cannot run the variant");
    return;
  }
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  TAstrels fast = RandomCluster(n, 42), reference = fast;
  using Clock = std::chrono::steady_clock;
  Clock::duration fastTime{}, referenceTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    AdvanceBodiesWith(variant, fast, 600);
    const Clock::time_point middle = Clock::now();
    AdvanceBodiesWith(TStepVariant::X87, reference, 600);
    referenceTime += Clock::now() - middle;
    fastTime += middle - start;
    benchmark::DoNotOptimize(fast.data());
    benchmark::DoNotOptimize(reference.data());
  }
  state.counters["ratio"] = std::chrono::duration<double>(fastTime) / std::chrono::duration<double>(referenceTime);
  state.counters["variant_us"] =
      std::chrono::duration<double, std::micro>(fastTime).count() / static_cast<double>(state.iterations());
  state.counters["x87_us"] =
      std::chrono::duration<double, std::micro>(referenceTime).count() / static_cast<double>(state.iterations());
}

// The step in extended precision against the records' extended-precision code, interleaved
// as above: "ratio" is the extended state's time over the x87 single step's.
void BM_ExtendedStateRatio(benchmark::State& state) {
  SetFloatingPointEnvironment();
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  TAstrels reference = RandomCluster(n, 42);
  const TAstrels masses = reference;
  TPhases phases = PhasesOf(reference);
  using Clock = std::chrono::steady_clock;
  Clock::duration extendedTime{}, referenceTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    AdvanceExtended(phases, masses, 600);
    const Clock::time_point middle = Clock::now();
    AdvanceBodiesWith(TStepVariant::X87, reference, 600);
    referenceTime += Clock::now() - middle;
    extendedTime += middle - start;
    benchmark::DoNotOptimize(phases.data());
    benchmark::DoNotOptimize(reference.data());
  }
  state.counters["ratio"] = std::chrono::duration<double>(extendedTime) / std::chrono::duration<double>(referenceTime);
  state.counters["extended_us"] =
      std::chrono::duration<double, std::micro>(extendedTime).count() / static_cast<double>(state.iterations());
  state.counters["x87_us"] =
      std::chrono::duration<double, std::micro>(referenceTime).count() / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ExtendedStateRatio)->ArgName("bodies")->Arg(10)->Arg(50)->Arg(254)->MinTime(2);

// Every variant of the table but the extended code itself.
std::vector<std::int64_t> FastVariants() {
  std::vector<std::int64_t> variants;
  for (const TStepVariantEntry& entry : StepVariants())
    if (entry.Variant != TStepVariant::X87) variants.push_back(static_cast<std::int64_t>(entry.Variant));
  return variants;
}

BENCHMARK(BM_StepRatio)->ArgNames({"bodies", "variant"})->ArgsProduct({{10, 50, 254}, FastVariants()})->MinTime(2);

BENCHMARK(BM_Step<AdvanceBodiesStep>)->Name("AdvanceBodies")->Arg(2)->Arg(16)->Arg(64)->Arg(254);
BENCHMARK(BM_Step<ReferenceAdvanceBodies>)->Name("PlainTranscription")->Arg(254);

}  // namespace
