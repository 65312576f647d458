// The README's tables of how right a run is, measured: the moon's orbit of the tests against
// the exact two-body solution after one period, and the shipped solar system's energy after
// a year, in each precision; then the three ways a run can go (the program's scheme in single
// or extended precision, and the high-accuracy method) on the solar system over a year and
// the figure-eight over a period, against the method converged, with the processor time
// each took, and the 254-star cluster's energy over ten days. Takes some minutes:
//   build/bin/precision_table [EXAMPLES_FOLDER]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "data/load_save.h"
#include "kepler_orbit.h"
#include "model/body_name.h"
#include "model/fp_environment.h"
#include "model/radau.h"
#include "session/session.h"

using namespace sferion;

namespace {

struct TWay {
  const char* Name;
  TPrecision Precision;
  TMethod Method;
};

constexpr TWay Ways[] = {
    {"single", TPrecision::Single, TMethod::Design},
    {"extended", TPrecision::Extended, TMethod::Design},
    {"high accuracy", TPrecision::Single, TMethod::Radau},
};

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The state `span` seconds on by the method at `tolerance`, in one advance: at 1e-12 it is
// converged for these sets (1e-11 lands within a centimetre of it; the tests check that).
TPhases Converged(const TAstrels& bodies, long double span, long double tolerance = 1e-12L) {
  std::vector<long double> gm;
  for (const TAstrel& body : bodies) gm.push_back(GravitationalConstant * body.M);
  TPhases phases = PhasesOf(bodies);
  TRadau radau(tolerance);
  radau.Advance(phases, gm, span, 600, 1e-9L);
  return phases;
}

long double Distance(const TPhase& a, const TPhase& b) {
  return std::hypot(std::hypot(a.P[0] - b.P[0], a.P[1] - b.P[1]), a.P[2] - b.P[2]);
}

// The largest distance of a body from where the reference has it, and that of `body` seen
// from `centre` (none: a body's index past the set).
struct TMiss {
  long double Worst = 0;
  long double Relative = 0;
};

TMiss MissOf(const TPhases& state, const TPhases& reference, std::size_t body, std::size_t centre) {
  TMiss miss;
  for (std::size_t k = 0; k < state.size(); ++k) miss.Worst = std::max(miss.Worst, Distance(state[k], reference[k]));
  if (body < state.size() && centre < state.size()) {
    TPhase seen, expected;
    for (int c = 0; c < 3; ++c) {
      seen.P[c] = state[body].P[c] - state[centre].P[c];
      expected.P[c] = reference[body].P[c] - reference[centre].P[c];
    }
    miss.Relative = Distance(seen, expected);
  }
  return miss;
}

struct TOutcome {
  TPhases State;  // the extended state where the run keeps one, else the records
  long double EnergyChange = 0;
  double Seconds = 0;
};

// `steps` steps of slider `slider` the way `way` goes, as the runner takes them: in advances
// of at most 100 000 steps, so that the method lands on every 100 000th step and on the end.
TOutcome RunOf(const TAstrels& bodies, const TWay& way, int slider, long long steps) {
  TSession session;
  session.SetSampleInterval(std::nullopt);
  session.Commit(bodies);
  session.SetPrecision(way.Precision);
  session.SetMethod(way.Method);
  const float dt = StepLength(slider);
  const double from = ProcessorSeconds();
  for (long long left = steps; left > 0; left -= 100000)
    session.Advance(dt, static_cast<int>(std::min(left, 100000LL)));
  TOutcome outcome;
  outcome.Seconds = ProcessorSeconds() - from;
  outcome.State = session.Run().Phases() ? *session.Run().Phases() : PhasesOf(session.Bodies());
  outcome.EnergyChange = std::fabs(RelativeEnergyChange(session.Run().AtCommit(), session.Look()));
  return outcome;
}

std::size_t Named(const TAstrels& bodies, const std::string& name) {
  for (std::size_t k = 0; k < bodies.size(); ++k)
    if (DecodeName(bodies[k].Name) == name) return k;
  return bodies.size();
}

}  // namespace

int main(int argc, char** argv) {
  SetFloatingPointEnvironment();
  const std::string examples = argc > 1 ? argv[1] : SFERION_EXAMPLES;
  std::printf("| Δt | moon, single: place / a, pericentre turn | moon, extended: place / a, pericentre turn |\n");
  std::printf("|---|---|---|\n");
  for (int slider : {1, 2, 5, 10, 20, 50, 100}) {
    const TOrbitError single = AfterOnePeriod(TPrecision::Single, slider);
    const TOrbitError extended = AfterOnePeriod(TPrecision::Extended, slider);
    std::printf("| %g s | %.1Le, %.1Le rad | %.1Le, %.1Le rad |\n", StepLength(slider), single.Place, single.Periapsis,
                extended.Place, extended.Periapsis);
  }
  std::printf("\n| Δt | solar system, a year: single, size of ΔE/E₀ | extended, size of ΔE/E₀ |\n|---|---|---|\n");
  const InitialData solar = LoadInitialData(examples + "/solar-system.nb");
  for (int slider : {1, 10, 100}) {
    long double errors[2];
    for (const TPrecision precision : {TPrecision::Single, TPrecision::Extended}) {
      TSession session;
      session.SetSampleInterval(std::nullopt);
      session.Commit(solar.Bodies);
      session.SetPrecision(precision);
      const float dt = StepLength(slider);
      for (long long left = static_cast<long long>(365.25L * 86400 / dt); left > 0; left -= 100000)
        session.Advance(dt, static_cast<int>(std::min(left, 100000LL)));
      errors[precision == TPrecision::Extended] =
          std::fabs(RelativeEnergyChange(session.Run().AtCommit(), session.Look()));
    }
    std::printf("| %g s | %.1Le | %.1Le |\n", StepLength(slider), errors[0], errors[1]);
  }

  std::printf(
      "\n| run | Δt | single: worst body, Moon about the Earth; processor time | extended | high accuracy |\n"
      "|---|---|---|---|---|\n");
  const long double year = 365.25L * 86400;
  const TAstrels& planets = solar.Bodies;
  const TPhases yearOn = Converged(planets, year);
  const std::size_t earth = Named(planets, "Земля"), moon = Named(planets, "Луна");
  for (int slider : {100, 1}) {
    std::printf("| solar system, a year | %g s |", StepLength(slider));
    for (const TWay& way : Ways) {
      const TOutcome run = RunOf(planets, way, slider, std::llround(year / StepLength(slider)));
      const TMiss miss = MissOf(run.State, yearOn, moon, earth);
      std::printf(" %.1Le m, %.1Le m; %.2g s |", miss.Worst, miss.Relative, run.Seconds);
    }
    std::printf("\n");
  }
  const TAstrels eight = LoadInitialData(examples + "/figure-eight.nb").Bodies;
  const long long period = 1675;  // steps of 600 s
  for (int slider : {100, 1}) {
    const long long steps = period * 600 / static_cast<long long>(StepLength(slider));
    const TPhases periodOn = Converged(eight, steps * static_cast<long double>(StepLength(slider)));
    std::printf("| figure-eight, a period | %g s |", StepLength(slider));
    for (const TWay& way : Ways) {
      const TOutcome run = RunOf(eight, way, slider, steps);
      std::printf(" %.1Le m; %.2g s |", MissOf(run.State, periodOn, eight.size(), eight.size()).Worst, run.Seconds);
    }
    std::printf("\n");
  }
  std::printf("| cluster of 254, ten days: size of ΔE/E₀ | 600 s |");
  const TAstrels cluster = LoadInitialData(examples + "/cluster-254.nb").Bodies;
  for (const TWay& way : Ways) {
    const TOutcome run = RunOf(cluster, way, 100, 1440);
    std::printf(" %.1Le; %.2g s |", run.EnergyChange, run.Seconds);
  }
  std::printf("\n");
}
