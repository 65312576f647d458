#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/extended_gravity.h"
#include "model/extended_state.h"
#include "model/fp_environment.h"
#include "model/gravity.h"
#include "model/pass_threads.h"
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

// Names a variant as SFERION_STEP does, with "x2" for two threads, "x4" for four.
std::string Label(TStepVariant variant, int threads) {
  return std::string(EntryOf(variant).Name) + (threads > 1 ? "x" + std::to_string(threads) : "");
}

// A variant, on one thread or two, against the extended code, interleaved step by step on
// the same bodies so that a noisy machine slows both alike: "ratio" is the variant's time
// over the extended code's. The steps come back to back, as in the runner.
void BM_StepRatio(benchmark::State& state) {
  SetFloatingPointEnvironment();
  const TStepVariant variant = static_cast<TStepVariant>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  state.SetLabel(Label(variant, threads));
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
    AdvanceBodiesWith(variant, threads, fast, 600);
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

// The bodies of a benchmark of n bodies: the shipped cluster at 254, a random one otherwise.
TAstrels BenchBodies(std::size_t n) {
  if (n == 254) return ReadInitialData(std::string(SFERION_EXAMPLES) + "/cluster-254.nb").Bodies;
  return RandomCluster(n, 42);
}

// The processor time this thread has taken, in µs: unlike the clock on the wall, it leaves
// out the time other programs hold the processor, which on a busy machine falls more often
// into a long step than into a short one, and so makes the median of long steps longer.
double ThreadMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

double Median(std::vector<double>& values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The step in extended precision against the records' step with its x87 pass, each step timed
// alone and the steps taken in turn, so that a noisy machine slows all alike; the counters are
// medians over the steps, "…_us" on the wall clock and "…_cpu_us" in the caller's processor
// time, and each "…_ratio" is a step's median processor time over the x87 single step's:
// "reference" the extended step with the x87 pass pair by pair, "x1" the chosen processor's
// double pass on one thread. "x2" (two threads) and "chosen" (AdvanceExtended as a run takes
// it, steps back to back, its threads found by trial) are compared on the wall clock
// ("…_wall_ratio"): the caller's processor time leaves out what its helper did.
void BM_ExtendedStateRatio(benchmark::State& state) {
  SetFloatingPointEnvironment();
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const TAstrels start = BenchBodies(n);
  const TExtendedPassEntry& pass = ExtendedPassOf(ChosenStepVariant());
  state.SetLabel(std::string(pass.Name));
  struct Runner {
    std::string Name;
    bool OneThread;
    std::function<void()> Step;
    std::vector<double> Wall, Processor;  // µs
  };
  TAstrels single = start;
  TPhases reference = PhasesOf(start), one = reference, two = reference, chosen = reference;
  std::vector<Runner> runners = {
      {"x87_single", true, [&] { AdvanceBodiesWith(TStepVariant::X87, 1, single, 600); }, {}, {}},
      {"reference", true, [&] { AdvanceExtendedX87(reference, start, 600); }, {}, {}},
      {"x1", true, [&] { AdvanceExtendedWith(pass, 1, one, start, 600); }, {}, {}},
      {"x2", false, [&] { AdvanceExtendedWith(pass, 2, two, start, 600); }, {}, {}},
      {"chosen",
       false,
       [&] {
         const TStepsInARow backToBack;
         AdvanceExtended(chosen, start, 600);
       },
       {},
       {}},
  };
  using Clock = std::chrono::steady_clock;
  for (auto _ : state)
    for (Runner& runner : runners) {
      const double processor = ThreadMicroseconds();
      const Clock::time_point begin = Clock::now();
      runner.Step();
      runner.Wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
      runner.Processor.push_back(ThreadMicroseconds() - processor);
    }
  const double wall = Median(runners[0].Wall), processor = Median(runners[0].Processor);
  state.counters["x87_single_us"] = wall;
  state.counters["x87_single_cpu_us"] = processor;
  for (std::size_t k = 1; k < runners.size(); ++k) {
    Runner& runner = runners[k];
    const double runnerWall = Median(runner.Wall), runnerProcessor = Median(runner.Processor);
    state.counters[runner.Name + "_us"] = runnerWall;
    state.counters[runner.Name + "_cpu_us"] = runnerProcessor;
    if (runner.OneThread)
      state.counters[runner.Name + "_ratio"] = runnerProcessor / processor;
    else
      state.counters[runner.Name + "_wall_ratio"] = runnerWall / wall;
  }
}

BENCHMARK(BM_ExtendedStateRatio)->ArgName("bodies")->Arg(10)->Arg(50)->Arg(254)->MinTime(2);

// Every variant of the table but the extended code itself.
std::vector<std::int64_t> FastVariants() {
  std::vector<std::int64_t> variants;
  for (const TStepVariantEntry& entry : StepVariants())
    if (entry.Variant != TStepVariant::X87) variants.push_back(static_cast<std::int64_t>(entry.Variant));
  return variants;
}

BENCHMARK(BM_StepRatio)
    ->ArgNames({"bodies", "variant", "threads"})
    ->ArgsProduct({{10, 50, 254}, FastVariants(), {1, 2}})
    ->MinTime(2);

// One step at 254 bodies in the window's two rhythms, for every variant this processor runs,
// on one thread, on two and on every processor offered: a step a frame, with the rest of the frame (`pause` ms) spent
// elsewhere, as at ×1; and steps back to back (pause 0), as in the runner and at ×10 to
// ×100. The variants take their steps in turn, each on its own bodies, and each step is
// timed alone: the counters are the median step in µs ("avx2x2": AVX2 on two threads;
// "chosen": AdvanceBodies as the window and the runner take it, its threads found by trial
// where the steps come back to back), so that the moments another process takes the
// processor count for little. The helpers sleep during a pause; a step that finds them
// asleep may start without them.
void BM_StepRhythm(benchmark::State& state) {
  SetFloatingPointEnvironment();
  const auto pause = std::chrono::milliseconds(state.range(0));
  struct Runner {
    TStepVariant Variant;
    int Threads;
    TAstrels Bodies;
    std::vector<double> Times;  // µs
  };
  std::vector<Runner> runners;
  for (const TStepVariantEntry& entry : StepVariants()) {
    if (!entry.Supported()) continue;
    runners.push_back({entry.Variant, 1, RandomCluster(254, 42), {}});
    if (!entry.PassOnThreads) continue;
    // Two threads, and every processor the program may run on where there are more.
    runners.push_back({entry.Variant, 2, RandomCluster(254, 42), {}});
    if (ProcessorsOffered() > 2) runners.push_back({entry.Variant, ProcessorsOffered(), RandomCluster(254, 42), {}});
  }
  runners.push_back({ChosenStepVariant(), 0, RandomCluster(254, 42), {}});
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (Runner& runner : runners) {
      if (pause.count() > 0) std::this_thread::sleep_for(pause);
      const Clock::time_point start = Clock::now();
      if (runner.Threads > 0) {
        AdvanceBodiesWith(runner.Variant, runner.Threads, runner.Bodies, 600);
      } else if (pause.count() > 0) {
        AdvanceBodies(runner.Bodies, 600);
      } else {
        const TStepsInARow backToBack;
        AdvanceBodies(runner.Bodies, 600);
      }
      runner.Times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      benchmark::DoNotOptimize(runner.Bodies.data());
    }
  }
  for (Runner& runner : runners) {
    std::nth_element(runner.Times.begin(), runner.Times.begin() + runner.Times.size() / 2, runner.Times.end());
    state.counters[(runner.Threads > 0 ? Label(runner.Variant, runner.Threads) : "chosen") + "_us"] =
        runner.Times[runner.Times.size() / 2];
  }
}

BENCHMARK(BM_StepRhythm)->ArgName("pause_ms")->Arg(12)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK(BM_Step<AdvanceBodiesStep>)->Name("AdvanceBodies")->Arg(2)->Arg(16)->Arg(64)->Arg(254);
BENCHMARK(BM_Step<ReferenceAdvanceBodies>)->Name("PlainTranscription")->Arg(254);

}  // namespace
