// A run of the committed bodies: how far it has gone since the commit, and where it stopped
// when bodies met.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "model/bodies.h"
#include "model/conservation.h"
#include "model/extended_state.h"

namespace sferion {

// The step after which a position or velocity was no longer a finite number, and the bodies
// it concerns: the closest pair before that step, or a body whose values were not finite
// already (then First == Second).
struct TMeeting {
  unsigned long long Step = 0;
  std::size_t First = 0;
  std::size_t Second = 0;
};

class TRun {
 public:
  // A newly committed set: the run starts from it, and Restart comes back to it.
  void Commit(const TAstrels& bodies);
  // The committed set, with the counts, the readings' reference and any meeting reset.
  const TAstrels& Restart();
  const TAstrels& Committed() const { return committed_; }

  // Up to `count` steps of dt, each exactly one AdvanceBodies (or, in extended precision, one
  // AdvanceExtended with the records rounded from it), so that N steps give the same bits
  // however they are grouped. Stops after a step that leaves a value that is not a
  // finite number, and records the meeting. Returns the number of steps taken.
  int Advance(TAstrels& bodies, float dt, int count);

  // After a meeting: `bodies` go back to the state before the step that met, the last in
  // which the run's values were numbers, and the counts with them. The meeting stays.
  void StandBeforeMeeting(TAstrels& bodies);

  // Takes effect at the next step. Into extended precision the state starts from the records
  // as they are; back to single it is what the records already hold, rounded once.
  void SetPrecision(TPrecision precision);
  TPrecision Precision() const { return precision_; }
  // The extended state while the run keeps one (in extended precision, from its first
  // step), or null: the records are then the whole state.
  const TPhases* Phases() const { return phasesKept_ ? &phases_ : nullptr; }
  // The conservation of the state as the run keeps it.
  Conservation MeasureNow(const TAstrels& bodies) const { return Measure(bodies, Phases()); }

  unsigned long long Steps() const { return steps_; }
  long double Time() const { return time_; }  // simulated seconds since the commit
  const Conservation& AtCommit() const { return atCommit_; }
  const std::optional<TMeeting>& Meeting() const { return meeting_; }

 private:
  TAstrels committed_;
  TAstrels before_;  // the state before the last step, to tell who met
  TPrecision precision_ = TPrecision::Single;
  TPhases phases_, phasesBefore_;
  bool phasesKept_ = false;
  unsigned long long steps_ = 0;
  long double time_ = 0, timeBefore_ = 0;
  Conservation atCommit_;
  std::optional<TMeeting> meeting_;
};

// The two bodies closest to each other (0 and 1 when no distance compares; 0 and 0 for one body).
std::pair<std::size_t, std::size_t> ClosestPair(const TAstrels& bodies);

}  // namespace sferion
