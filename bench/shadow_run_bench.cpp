// What the drift watch costs: the design's single step with its shadow run beside it against
// the same step without, at the 254 bodies of examples/cluster-254.nb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "data/initial_data_file.h"
#include "model/fp_environment.h"
#include "model/run.h"
#include "model/step_variants.h"

using namespace sferion;

namespace {

// The two runs take their steps in turn, each timed alone, so that a noisy machine slows both
// alike; the steps come back to back, as in the runner and the window at ×10 and more. "ratio"
// is the time with the shadow over the time without; both runs start again every few hundred
// steps, before the cluster's close passes at 600 s can make its values stop being numbers.
void BM_ShadowRatio(benchmark::State& state) {
  SetFloatingPointEnvironment();
  const TAstrels start = ReadInitialData(std::string(SFERION_EXAMPLES) + "/cluster-254.nb").Bodies;
  TRun plain, watched;
  watched.SetDriftWatched(true);
  plain.Commit(start);
  watched.Commit(start);
  TAstrels single = start, shadowed = start;
  const TStepsInARow backToBack;
  using Clock = std::chrono::steady_clock;
  Clock::duration plainTime{}, watchedTime{};
  for (auto _ : state) {
    if (plain.Steps() == 200) {
      single = plain.Restart();
      shadowed = watched.Restart();
    }
    const Clock::time_point begin = Clock::now();
    plain.Advance(single, 600, 1);
    const Clock::time_point middle = Clock::now();
    watched.Advance(shadowed, 600, 1);
    watchedTime += Clock::now() - middle;
    plainTime += middle - begin;
    benchmark::DoNotOptimize(single.data());
    benchmark::DoNotOptimize(shadowed.data());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ratio"] = std::chrono::duration<double>(watchedTime) / std::chrono::duration<double>(plainTime);
  state.counters["single_us"] = std::chrono::duration<double, std::micro>(plainTime).count() / iterations;
  state.counters["with_shadow_us"] = std::chrono::duration<double, std::micro>(watchedTime).count() / iterations;
}

BENCHMARK(BM_ShadowRatio)->MinTime(3);

}  // namespace
