// A run of the committed bodies: how far it has gone since the commit, and where it stopped
// when bodies met.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/bodies.h"
#include "model/conservation.h"
#include "model/extended_state.h"
#include "model/radau.h"
#include "model/shadow_run.h"

namespace sferion {

// Why a run's values stopped being finite numbers.
enum class TStopCause {
  Met,         // two bodies came so close that their pull blew up: First and Second
  Overflow,    // body First moved further in a step than single precision reaches (3.4e38)
  NotANumber,  // a value of body First was not a finite number in the committed set
};
// Which value of the body, for TStopCause::NotANumber.
enum class TBrokenValue { Position, Velocity, Mass };

// The step after which a position or velocity was no longer a finite number, why, and the
// bodies it concerns: the closest pair before that step, or the one body whose values grew
// beyond the range or were not finite already (then First == Second).
struct TMeeting {
  unsigned long long Step = 0;
  std::size_t First = 0;
  std::size_t Second = 0;
  TStopCause Cause = TStopCause::Met;
  TBrokenValue Quantity = TBrokenValue::Position;
};

// Why a step of dt from `before` left values that are not finite numbers (Step left at 0): a
// mass, place or velocity of `before` that is not a finite number already (a mass first,
// which spoils every body's pull); else a body whose place, moving at its speed for the step,
// lands beyond the single range; else the closest pair, whose pull it was.
TMeeting WhyNotNumbers(const TAstrels& before, float dt);

// How a run advances: by the design's predictor-corrector step, or by the high-accuracy
// Gauss–Radau method, which takes as many steps of its own as its tolerance needs.
enum class TMethod { Design, Radau };

// "design" and "radau": the names the runner takes and reports.
std::string_view MethodName(TMethod method);

class TRun {
 public:
  // With Radau, a step of the method shorter than this share of the run's step means two
  // bodies have come so close that the run would grind on them: they have met.
  static constexpr long double MeetingFloor = 1e-6L;

  // A newly committed set: the run starts from it, and Restart comes back to it.
  void Commit(const TAstrels& bodies);
  // The committed set, with the counts, the readings' reference and any meeting reset.
  const TAstrels& Restart();
  const TAstrels& Committed() const { return *committed_; }

  // Up to `count` steps of dt, each exactly one AdvanceBodies (or, in extended precision, one
  // AdvanceExtended with the records rounded from it), so that N steps give the same bits
  // however they are grouped. Stops after a step that leaves a value that is not a
  // finite number, and records the meeting. Returns the number of steps taken.
  // With Radau the time moves on by the same dt × count, in one go: the method lands on its
  // end exactly, and the records take its extended state rounded once. Where its step falls
  // below the floor (or a value stops being a number), the run stops after the step of dt in
  // which that happened, with a meeting, values that are not numbers, and the state at the
  // start of that step to stand at.
  int Advance(TAstrels& bodies, float dt, int count);
  // The same in pieces, for a caller that must not wait long: with Radau the advance goes on
  // only while `goOn` says so (asked after each of the method's own steps). Told to stop
  // before its end, it takes the first whole step of dt past where it stopped as its end
  // instead (the first time only), and returns with the records and the counts where they
  // were; the next call, with the same dt, goes on to that end (its `count` then not looked
  // at). Returns the steps of dt landed, zero while under way.
  // Each landing is the one an Advance of that many steps from the last gives, to the bit;
  // a meeting found on the way is reached by pieces as well. Any other call that moves the
  // run, a commit, a restart or a change of method drops an advance under way, and the run
  // goes on from the last landing as though it had not begun. The design's step is quick
  // and takes its `count` as Advance does.
  int AdvanceWhile(TAstrels& bodies, float dt, int count, const std::function<bool()>& goOn);
  // Whether an advance taken in pieces is under way.
  bool Underway() const { return leg_.has_value(); }

  // After a meeting: `bodies` go back to the state before the step that met, the last in
  // which the run's values were numbers, and the counts with them. The meeting stays.
  void StandBeforeMeeting(TAstrels& bodies);

  // Takes effect at the next step. Into extended precision the state starts from the records
  // as they are; back to single it is what the records already hold, rounded once.
  void SetPrecision(TPrecision precision);
  TPrecision Precision() const { return precision_; }
  // Takes effect at the next step, which starts from the records as they are.
  void SetMethod(TMethod method);
  // Whether the design's steps in single precision take a shadow run beside them, to tell how
  // far the roundings have moved each body; off, nothing is computed beyond the step. The
  // shadow starts from the records at the next such step, and afresh wherever the records
  // are set anew: a commit, Restart, a change of precision or method, a meeting.
  void SetDriftWatched(bool watched);
  bool DriftWatched() const { return driftWatched_; }
  // Each body's distance from its place in the shadow run, in metres, while the drift is
  // watched in single precision with the design's step and the shadow has taken a step;
  // otherwise empty.
  std::vector<long double> Drifts(const TAstrels& bodies) const;
  const TShadowRun& Shadow() const { return shadow_; }
  TMethod Method() const { return method_; }
  // The steps the Radau method has taken since the commit.
  unsigned long long InternalSteps() const { return internalSteps_; }
  // The Radau method's own state: its step and prediction, and its counts.
  const TRadau& Radau() const { return radau_; }
  // The extended state while the run keeps one (in extended precision or with Radau, from
  // its first step), or null: the records are then the whole state.
  const TPhases* Phases() const { return phasesKept_ ? &phases_ : nullptr; }
  // The conservation of the state as the run keeps it.
  Conservation MeasureNow(const TAstrels& bodies) const { return Measure(bodies, Phases()); }

  unsigned long long Steps() const { return steps_; }
  long double Time() const { return time_; }  // simulated seconds since the commit
  const Conservation& AtCommit() const { return atCommit_; }
  const std::optional<TMeeting>& Meeting() const { return meeting_; }

  // The run as it stands, to come back to: a copy of the whole run, so that whatever the run
  // keeps comes along, less what only the step just taken needs (the state before it), unless
  // the run met in that step. Its continuation gives the same bits as the run's own. Copies
  // share the committed set, which they only read.
  TRun Checkpoint() const;
  // The bytes a run holds, its own and on the heap: what a history of checkpoints counts.
  // A member that holds memory of its own is added here.
  std::size_t Footprint() const;

 private:
  // A Radau advance from the last landing to `Count` steps of dt on, as far as it has come.
  struct TLeg {
    float Dt = 0;
    int Count = 0;
    bool Shortened = false;           // its end brought back to the step past a stop
    long double Done = 0;             // s of the advance behind it
    TPhases Phases;                   // the method's state there
    TRadau Method;                    // and its step and prediction
    std::optional<TMeeting> Meeting;  // met on the way: now going to the start of that step
  };

  std::shared_ptr<const TAstrels> committed_ = std::make_shared<const TAstrels>();
  TAstrels before_;  // the state before the last step, to tell who met
  int AdvanceRadau(TAstrels& bodies, float dt, int count, const std::function<bool()>& goOn);
  std::optional<TLeg> leg_;

  TPrecision precision_ = TPrecision::Single;
  TMethod method_ = TMethod::Design;
  TRadau radau_;
  unsigned long long internalSteps_ = 0;
  TPhases phases_, phasesBefore_;
  bool phasesKept_ = false;
  bool driftWatched_ = false;
  TShadowRun shadow_;
  unsigned long long steps_ = 0;
  long double time_ = 0, timeBefore_ = 0;
  Conservation atCommit_;
  std::optional<TMeeting> meeting_;
};

// The two bodies closest to each other (0 and 1 when no distance compares; 0 and 0 for one body).
std::pair<std::size_t, std::size_t> ClosestPair(const TAstrels& bodies);

}  // namespace sferion
