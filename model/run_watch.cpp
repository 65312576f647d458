#include "model/run_watch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "model/run.h"

namespace sferion {

TAlarm AlarmOf(long double energyError) {
  if (energyError >= RedEnergyError) return TAlarm::Red;
  if (energyError >= AmberEnergyError) return TAlarm::Amber;
  return TAlarm::Calm;
}

std::vector<std::size_t> CoarsenedBodies(const TAstrels& bodies, float dt) {
  std::vector<std::size_t> coarse;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const TAstrel& b = bodies[i];
    if (!AllFinite(b)) continue;
    // The motion that makes an orbit is the one about the nearest body at least as heavy:
    // the Moon's about the Earth, not its sweep round the Sun with it.
    long double nearest = std::numeric_limits<long double>::infinity();
    T3DPoint about{};
    for (std::size_t j = 0; j < bodies.size(); ++j) {
      const TAstrel& o = bodies[j];
      if (j == i || !(o.M >= b.M) || !AllFinite(o)) continue;
      const long double dx = static_cast<long double>(o.P.X) - b.P.X, dy = static_cast<long double>(o.P.Y) - b.P.Y,
                        dz = static_cast<long double>(o.P.Z) - b.P.Z;
      const long double squared = dx * dx + dy * dy + dz * dz;
      if (squared < nearest) {
        nearest = squared;
        about = o.V;
      }
    }
    const long double vx = static_cast<long double>(b.V.X) - about.X, vy = static_cast<long double>(b.V.Y) - about.Y,
                      vz = static_cast<long double>(b.V.Z) - about.Z;
    const long double step = std::sqrt(vx * vx + vy * vy + vz * vz) * std::fabs(static_cast<long double>(dt));
    const float largest = std::max({std::fabs(b.P.X), std::fabs(b.P.Y), std::fabs(b.P.Z)});
    const long double unit = std::nextafter(largest, std::numeric_limits<float>::infinity()) - largest;
    if (step > 0 && step < CoarseUnits * unit) coarse.push_back(i);
  }
  return coarse;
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
