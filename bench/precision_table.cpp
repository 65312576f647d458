// The README's table of how right a run is in each precision, measured: the moon's orbit
// of the tests against the exact two-body solution after one period, and the shipped solar
// system's energy after a year. Takes a few minutes:
//   build/bin/precision_table [EXAMPLES_FOLDER]
#include <cmath>
#include <cstdio>
#include <string>

#include "data/load_save.h"
#include "kepler_orbit.h"
#include "model/fp_environment.h"
#include "session/session.h"

using namespace sferion;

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
}
