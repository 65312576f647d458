#include <benchmark/benchmark.h>

#include "model/advance_bodies.h"
#include "model/fp_environment.h"
#include "tests/reference_step.h"
#include "tests/test_bodies.h"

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

BENCHMARK(BM_Step<AdvanceBodiesStep>)->Name("AdvanceBodies")->Arg(2)->Arg(16)->Arg(64)->Arg(254);
BENCHMARK(BM_Step<ReferenceAdvanceBodies>)->Name("PlainTranscription")->Arg(254);

}  // namespace
