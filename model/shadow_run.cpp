/*
 * Steps an extended-precision copy beside the records and measures how far each stored place has
 * strayed from it.
 */
#include "model/shadow_run.h"

#include <cmath>

namespace sferion {

void TShadowRun::Step(const TAstrels& bodies, float dt) {
  // Only an unkept shadow starts from the records; a kept one goes on from its own state.
  if (!kept_) phases_ = PhasesOf(bodies);
  kept_ = true;
  AdvanceExtended(phases_, bodies, dt);
}

std::vector<long double> TShadowRun::Drifts(const TAstrels& bodies) const {
  std::vector<long double> drifts;
  if (!kept_) return drifts;
  for (std::size_t k = 0; k < bodies.size() && k < phases_.size(); ++k) {
    const TPhase& s = phases_[k];
    const long double dx = bodies[k].P.X - s.P[0], dy = bodies[k].P.Y - s.P[1], dz = bodies[k].P.Z - s.P[2];
    drifts.push_back(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  return drifts;
}

}  // namespace sferion
