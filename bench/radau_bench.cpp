// What the Gauss–Radau method costs: a year of the solar system at both ends of the slider,
// and ten days of the 254-star cluster with the energy it keeps; and how long a pass of the
// window's run holds the window with it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/conservation.h"
#include "model/fp_environment.h"
#include "model/run.h"
#include "session/session.h"

using namespace sferion;

namespace {

TAstrels Example(const char* name) { return ReadInitialData(std::string(SFERION_EXAMPLES) + "/" + name).Bodies; }

// `days` of `example` at slider `slider`, looked at `looks` times as the runner's report
// looks at a run; counters: the method's steps, its force evaluations and |ΔE/E₀| at the end.
void RunFor(benchmark::State& state, const char* example, double days, int looks, TMethod method) {
  SetFloatingPointEnvironment();
  const TAstrels start = Example(example);
  const int slider = static_cast<int>(state.range(0));
  const float dt = StepLength(slider);
  const long long steps = std::llround(days * 86400 / dt);
  TRun run;
  for (auto _ : state) {
    run.Commit(start);
    run.SetMethod(method);
    TAstrels bodies = start;
    const unsigned long long evaluationsBefore = run.Radau().Evaluations();
    const long long between = std::max(1LL, steps / looks);
    for (long long done = 0; done < steps;) {
      const long long next = std::min(steps, (done / between + 1) * between);
      done += run.Advance(bodies, dt, static_cast<int>(next - done));
    }
    benchmark::DoNotOptimize(bodies.data());
    state.counters["internal_steps"] = static_cast<double>(run.InternalSteps());
    state.counters["evaluations"] = static_cast<double>(run.Radau().Evaluations() - evaluationsBefore);
    state.counters["energy_error"] =
        std::fabs(static_cast<double>(RelativeEnergyChange(run.AtCommit(), run.MeasureNow(bodies))));
  }
}

void BM_RadauSolarYear(benchmark::State& state) { RunFor(state, "solar-system.nb", 365.25, 1000, TMethod::Radau); }

// Ten days of a dense cluster: the method keeps the energy where the design's step loses it.
// Seconds a run: measured once, not in the everyday suite.
void BM_RadauCluster(benchmark::State& state) { RunFor(state, "cluster-254.nb", 10, 100, TMethod::Radau); }
void BM_DesignCluster(benchmark::State& state) { RunFor(state, "cluster-254.nb", 10, 100, TMethod::Design); }

// The window's passes at slider 100 and the highest speed, a hundred steps of dt each: bounded
// as Go bounds them (range 1), or each the whole hundred at once (range 0), as the passes
// were before they were bounded. Counters: the longest pass and the mean one in ms, and the
// steps of dt landed per pass.
void WindowPasses(benchmark::State& state, const char* example, int passes) {
  SetFloatingPointEnvironment();
  const TAstrels start = Example(example);
  const bool bounded = state.range(0) != 0;
  for (auto _ : state) {
    TSession session;
    session.Commit(start);
    session.SetMethod(TMethod::Radau);
    session.SetSlider(100);
    while (session.StepsPerRepaint() < TSession::Speeds.back()) session.ChangeSpeed(+1);
    double longest = 0, total = 0;
    for (int k = 0; k < passes; ++k) {
      const auto from = std::chrono::steady_clock::now();
      if (bounded)
        session.Go();
      else
        session.Advance(session.StepLength());
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
      longest = std::max(longest, ms);
      total += ms;
    }
    state.counters["longest_pass_ms"] = longest;
    state.counters["mean_pass_ms"] = total / passes;
    state.counters["steps_per_pass"] = static_cast<double>(session.Run().Steps()) / passes;
  }
}

void BM_RadauWindowPassCluster(benchmark::State& state) {
  WindowPasses(state, "cluster-254.nb", state.range(0) ? 200 : 3);
}
void BM_RadauWindowPassSolar(benchmark::State& state) { WindowPasses(state, "solar-system.nb", 2000); }

}  // namespace

BENCHMARK(BM_RadauSolarYear)->ArgName("slider")->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadauCluster)->ArgName("slider")->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DesignCluster)->ArgName("slider")->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RadauWindowPassCluster)->ArgName("bounded")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RadauWindowPassSolar)->ArgName("bounded")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
