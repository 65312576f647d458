#include "model/run.h"

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "model/advance_bodies.h"
#include "model/step_variants.h"

namespace sferion {

std::pair<std::size_t, std::size_t> ClosestPair(const TAstrels& bodies) {
  std::pair<std::size_t, std::size_t> closest{0, bodies.size() > 1 ? 1 : 0};
  long double best = std::numeric_limits<long double>::infinity();
  for (std::size_t i = 0; i < bodies.size(); ++i)
    for (std::size_t j = i + 1; j < bodies.size(); ++j) {
      const long double dx = static_cast<long double>(bodies[i].P.X) - bodies[j].P.X;
      const long double dy = static_cast<long double>(bodies[i].P.Y) - bodies[j].P.Y;
      const long double dz = static_cast<long double>(bodies[i].P.Z) - bodies[j].P.Z;
      const long double squared = dx * dx + dy * dy + dz * dz;
      if (squared < best) {
        best = squared;
        closest = {i, j};
      }
    }
  return closest;
}

void TRun::Commit(const TAstrels& bodies) {
  committed_ = bodies;
  Restart();
}

const TAstrels& TRun::Restart() {
  steps_ = 0;
  time_ = timeBefore_ = 0;
  meeting_.reset();
  phasesKept_ = false;
  atCommit_ = Measure(committed_);
  return committed_;
}

int TRun::Advance(TAstrels& bodies, float dt, int count) {
  std::optional<TStepsInARow> backToBack;
  if (count > 1) backToBack.emplace();
  for (int k = 0; k < count; ++k) {
    before_ = bodies;
    if (precision_ == TPrecision::Extended) {
      if (!phasesKept_) phases_ = PhasesOf(bodies);
      phasesKept_ = true;
      phasesBefore_ = phases_;
      AdvanceExtended(phases_, bodies, dt);
      StoreSingles(phases_, bodies);
    } else {
      AdvanceBodies(bodies, dt);
    }
    ++steps_;
    timeBefore_ = time_;
    time_ += dt;
    bool finite = true;
    for (const TAstrel& body : bodies) finite = finite && AllFinite(body);
    if (finite) continue;
    TMeeting meeting{steps_, 0, 0};
    std::size_t broken = 0;
    while (broken < before_.size() && AllFinite(before_[broken])) ++broken;
    if (broken < before_.size())
      meeting.First = meeting.Second = broken;
    else
      std::tie(meeting.First, meeting.Second) = ClosestPair(before_);
    meeting_ = meeting;
    return k + 1;
  }
  return count;
}

void TRun::SetPrecision(TPrecision precision) {
  precision_ = precision;
  if (precision == TPrecision::Single) phasesKept_ = false;
}

void TRun::StandBeforeMeeting(TAstrels& bodies) {
  if (!meeting_ || meeting_->Step != steps_) return;
  bodies = before_;
  if (phasesKept_) phases_ = phasesBefore_;
  --steps_;
  time_ = timeBefore_;
}

}  // namespace sferion
