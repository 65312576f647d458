#include "model/run_watch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "model/body_details.h"
#include "model/run.h"

namespace sferion {

TAlarm AlarmOf(long double energyError) {
  if (energyError >= RedEnergyError) return TAlarm::Red;
  if (energyError >= AmberEnergyError) return TAlarm::Amber;
  return TAlarm::Calm;
}

std::vector<TDrift> DriftedBodies(const TAstrels& bodies, const std::vector<long double>& drifts) {
  std::vector<TDrift> drifted;
  for (std::size_t k = 0; k < bodies.size() && k < drifts.size(); ++k) {
    // No drift is no share of any distance, and its primary need not be sought.
    if (!AllFinite(bodies[k]) || !(drifts[k] > 0)) continue;
    const std::optional<std::size_t> primary = PrimaryOf(bodies, k);
    if (!primary) continue;
    const TAstrel &b = bodies[k], &p = bodies[*primary];
    const long double distance =
        Magnitude({static_cast<long double>(b.P.X) - p.P.X, static_cast<long double>(b.P.Y) - p.P.Y,
                   static_cast<long double>(b.P.Z) - p.P.Z});
    TDrift drift{k, drifts[k], distance, TAlarm::Amber};
    if (drift.Share() < AmberDrift) continue;
    if (drift.Share() >= RedDrift) drift.Level = TAlarm::Red;
    drifted.push_back(drift);
  }
  std::stable_sort(drifted.begin(), drifted.end(),
                   [](const TDrift& a, const TDrift& b) { return a.Share() > b.Share(); });
  return drifted;
}

void TRunWatch::Start() {
  reached_ = {};
  lastPass_.reset();
  shown_ = {};
}

void TRunWatch::Look(const TAstrels& bodies, const Conservation& atStart, const Conservation& now, long double time) {
  TPass pass;
  if (bodies.size() > 1) {
    std::tie(pass.First, pass.Second) = ClosestPair(bodies);
    const TAstrel &a = bodies[pass.First], &b = bodies[pass.Second];
    const long double dx = static_cast<long double>(a.P.X) - b.P.X, dy = static_cast<long double>(a.P.Y) - b.P.Y,
                      dz = static_cast<long double>(a.P.Z) - b.P.Z;
    pass.Distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  // Looks are far apart next to a close pass: the closer of this look and the last stands
  // for the pass that moved the energy.
  const TPass closer = lastPass_ && lastPass_->Distance < pass.Distance ? *lastPass_ : pass;
  lastPass_ = pass;

  const long double error = std::fabs(RelativeEnergyChange(atStart, now));
  const TAlarm level = AlarmOf(error);
  for (int l = 1; l < 3; ++l) {
    if (l > static_cast<int>(level))
      reached_[l].reset();  // fallen back below it: the pass that raised it has been undone
    else if (!reached_[l])
      reached_[l] = TEnergyAlarm{static_cast<TAlarm>(l), error, time, closer};
  }
  shown_ = level == TAlarm::Calm ? TEnergyAlarm{} : *reached_[static_cast<int>(level)];
  shown_.Level = level;
  shown_.Error = std::isnan(error) ? 0 : error;
}

}  // namespace sferion
