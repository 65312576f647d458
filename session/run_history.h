// A run's history: its states kept now and then, and the steps between them taken again on
// demand. The step gives the same bits every time, so a checkpoint and the steps of dt the run
// took after it give back the very state the run had at any step since: the whole run stays
// within reach for the memory of a few checkpoints.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "model/bodies.h"
#include "model/extended_state.h"
#include "model/run.h"
#include "model/run_watch.h"

namespace sferion {

// All that decides a run's future, and what the watch had seen by then. The run is
// checkpointed whole (TRun::Checkpoint), so that what it comes to keep comes along.
struct TRunState {
  TAstrels Bodies;  // the records as they stand
  TRun Run;
  TRunWatch Watch;

  std::size_t Footprint() const {
    return sizeof(TRunState) - sizeof(TRun) + Bodies.capacity() * sizeof(TAstrel) + Run.Footprint();
  }
};

class TRunHistory {
 public:
  static constexpr std::size_t DefaultBudget = std::size_t(256) << 20;

  // A span of the run's steps taken alike: from step From on, in advances of Count steps of
  // Dt each, in the precision given (Reset: the extended state was let go before it, as the
  // run does when set to single precision). The Gauss–Radau method lands on the end of each
  // advance, so the advances are taken again as they were; the design's step gives the same
  // bits however its steps are grouped.
  struct TSpan {
    unsigned long long From = 0;
    long double TimeFrom = 0;  // the run's time at From
    float Dt = 0;
    int Count = 1;
    TPrecision Precision = TPrecision::Single;
    bool Reset = false;
  };

  // The checkpoints together may hold this many bytes; when they would hold more, every other
  // one goes and they are kept twice as far apart. The first always stays.
  void SetBudget(std::size_t bytes);
  std::size_t Budget() const { return budget_; }

  // A history that starts from the run as it stands (a commit, Home, another method); none,
  // with Clear.
  void Start(const TAstrels& bodies, const TRun& run, const TRunWatch& watch);
  void Clear();
  bool Empty() const { return checkpoints_.empty(); }

  // The run was set to single precision: its extended state is let go before the next step.
  void PrecisionReset() { resetPending_ = true; }
  // Whether that is still to be recorded: a run shown at an earlier step has none pending,
  // and the run at the end gets back what it had.
  bool ResetPending() const { return resetPending_; }
  void SetResetPending(bool pending);
  // An advance from the end of the history: `steps` of the `count` asked for taken, each of dt,
  // in `precision`, starting at `from` (at `timeFrom`), leaving the run as it stands now.
  void Advanced(unsigned long long from, long double timeFrom, float dt, int count, int steps, TPrecision precision,
                const TAstrels& bodies, const TRun& run, const TRunWatch& watch);

  unsigned long long First() const;                // the step the history starts at
  unsigned long long End() const { return end_; }  // the last step recorded
  std::vector<unsigned long long> CheckpointSteps() const;
  const std::vector<TSpan>& Spans() const { return spans_; }
  unsigned long long Spacing() const { return spacing_; }  // steps between checkpoints, at least
  std::size_t Bytes() const;                               // what the checkpoints and spans hold

  // Forgets the history after `step`, which becomes its end: the run goes on from there.
  void DropAfter(unsigned long long step);

  // The run's time at a step of the history, and the step of the history nearest a time.
  long double TimeOf(unsigned long long step) const;
  unsigned long long StepAt(long double time) const;

  // Puts `state` at step `step` (kept within the history): the nearest checkpoint at or before
  // it, and the run's advances after that taken again as the run took them. `step` within an
  // advance of the Gauss–Radau method ends the last advance there. The state at `watchFrom`
  // (an advance's end, not the history's first step) and after each advance from there on is
  // handed to `advanced`.
  void Reach(unsigned long long step, TRunState& state, unsigned long long watchFrom = ~0ull,
             const std::function<void(const TRunState&)>& advanced = {}) const;
  // The step `advances` of the run's advances before `step` (the first step at most).
  unsigned long long AdvancesBefore(unsigned long long step, std::size_t advances) const;

 private:
  struct TCheckpoint {
    unsigned long long Step = 0;
    TRunState State;
    std::size_t Bytes = 0;
  };
  void Thin();
  // The span holding the advance that starts at `step`.
  std::vector<TSpan>::const_iterator SpanAt(unsigned long long step) const;

  std::size_t budget_ = DefaultBudget;
  // A deque: growing it never moves the checkpoints it holds, so it never holds them twice
  // while it grows, which a vector of them did for a moment at every doubling, some tens of
  // megabytes past the budget when it was full.
  std::deque<TCheckpoint> checkpoints_;
  std::vector<TSpan> spans_;
  std::size_t bytes_ = 0;  // of the checkpoints
  unsigned long long spacing_ = 1;
  unsigned long long end_ = 0;
  bool resetPending_ = false;
};

}  // namespace sferion
