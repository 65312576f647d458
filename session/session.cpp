/*
 * Implements the session that every driver of a run goes through. A commit or Home replaces the
 * bodies and resets the series, the trails, the watch, the rate counters and the history in one
 * fixed order. Advance and Go step the run, then pass through Advanced, which samples the series,
 * records the trails and extends the history. GoToStep moves the run to a step in its history,
 * keeping the later run aside in tip_ until it returns to the end or Settle discards it. Keep and
 * Restore copy every member except the history and set detour_, which turns off settling and
 * history recording while the copy is out.
 */
#include "session/session.h"

#include <algorithm>

#include "model/advance_bodies.h"
#include "model/body_name.h"

namespace sferion {

TSession::TSession() {
  // The lambda captures this, so the session cannot be copied, and Restore has to install it
  // again.
  series_.SetMeasure(
      [this](const TAstrels& measured, const TPhases* phases) { return measured_.Of(measured, phases); });
}

TChange TSession::Commit(TAstrels bodies) {
  bodies_ = std::move(bodies);
  run_.Commit(bodies_);
  // The old names are kept to compare rows; clear() is needed because a moved-from vector is only
  // valid, not empty.
  std::vector<std::string> before = std::move(names_);
  names_.clear();
  for (const TAstrel& body : bodies_) names_.push_back(DecodeName(body.Name));
  // Another body that took the picked one's row is not the one the user picked.
  if (selected_ &&
      (*selected_ >= names_.size() || *selected_ >= before.size() || names_[*selected_] != before[*selected_]))
    selected_.reset();
  Started();
  return {.Sampled = true, .Started = true};
}

TChange TSession::Commit(TObserver observer, TAstrels bodies) {
  observer_ = observer;
  return Commit(std::move(bodies));
}

TChange TSession::Home() {
  bodies_ = run_.Restart();
  Started();
  return {.Sampled = true, .Started = true};
}

// The history starts last because it stores bodies_, run_ and watch_, so the series and the watch
// must be started before it.
void TSession::Started() {
  trails_.Clear();
  StartSeries();
  watch_.Start();
  shownValid_ = false;
  // Zeroing the baselines means the next MeasureRate counts from the run's start.
  rateSteps_ = 0;
  rateInternalSteps_ = 0;
  StartHistory();
}

void TSession::StartHistory() {
  tip_.reset();
  seriesCut_ = false;
  seriesShown_.Clear();
  if (historyKept_)
    history_.Start(bodies_, run_, watch_);
  else
    history_.Clear();
}

// A budget of zero first settles any step being browsed, so the run keeps the state on screen
// before the history is cleared.
void TSession::SetHistoryBudget(std::size_t bytes) {
  historyKept_ = bytes > 0;
  if (!historyKept_) {
    Settle();
    history_.Clear();
    return;
  }
  history_.SetBudget(bytes);
  // A history that was off is started again from where the run stands.
  if (history_.Empty()) StartHistory();
}

// Only while browsing: the shown step becomes the run, everything recorded after it is dropped
// from the history and the series, and the later run in tip_ is lost.
void TSession::Settle() {
  if (!tip_) return;
  history_.DropAfter(run_.Steps());
  series_.DropAfter(run_.Steps());
  tip_.reset();
  seriesCut_ = false;
  seriesShown_.Clear();
}

void TSession::SetPrecision(TPrecision precision) {
  run_.SetPrecision(precision);
  if (precision == TPrecision::Single) history_.PrecisionReset();
}

void TSession::SetMethod(TMethod method) {
  // Setting the same method again leaves the history whole.
  if (method == run_.Method()) return;
  Settle();
  run_.SetMethod(method);
  StartHistory();
}

TChange TSession::GoToStep(unsigned long long step) {
  // With no history there is nothing to go to, and the run keeps running.
  if (history_.Empty()) return {};
  running_ = false;
  // For example, a history from step 100 to 400 turns a request for 50 into 100 and a request for
  // 900 into 400.
  step = std::clamp(step, history_.First(), history_.End());
  // The run at the end is saved only on the first move away from it; asking for the step the run
  // already stands at changes nothing.
  if (!tip_) {
    if (step == run_.Steps()) return {};
    tip_ = TRunState{bodies_, run_, watch_};
    tipResetPending_ = history_.ResetPending();
  }
  // The trails as the run drew them up to the step: a point after each of its last advances.
  TRunState reached;
  // Trails are cleared and rebuilt only from the states the callback below records.
  const unsigned long long trailFrom = trailsOn_ ? history_.AdvancesBefore(step, trails_.Length() - 1) : ~0ull;
  trails_.Clear();
  TAstrels relative;
  // The end is the run kept as it was left: taken again only for its trails.
  if (step < history_.End() || trailsOn_)
    history_.Reach(step, reached, trailFrom, [&](const TRunState& state) {
      // Each state is recorded in the current frame, so a frame that is not the world's reuses one
      // buffer for the relative bodies.
      if (frame_.Of == TFrame::World) return trails_.Record(state.Bodies);
      RelativeTo(state.Bodies, FrameOrigin(state.Bodies, frame_), relative);
      trails_.Record(relative);
    });
  // The tip is moved back rather than rebuilt, so the run continues exactly as it was left.
  if (step == history_.End()) {
    // Back at the end: the run exactly as it was left, a meeting it stands at included.
    bodies_ = std::move(tip_->Bodies);
    run_ = std::move(tip_->Run);
    watch_ = std::move(tip_->Watch);
    tip_.reset();
    history_.SetResetPending(tipResetPending_);
    seriesCut_ = false;
    seriesShown_.Clear();
  } else {
    // At an earlier step, the series is shown as a copy cut at that step, and Series() returns it
    // while seriesCut_ is set.
    history_.SetResetPending(false);
    bodies_ = std::move(reached.Bodies);
    run_ = std::move(reached.Run);
    watch_ = std::move(reached.Watch);
    seriesShown_ = series_;
    seriesShown_.DropAfter(step);
    seriesCut_ = true;
  }
  shownValid_ = false;
  // The rate baselines move to the step now shown, so MeasureRate does not count the jump as steps
  // taken.
  rateSteps_ = run_.Steps();
  rateInternalSteps_ = run_.InternalSteps();
  return {.Sampled = true};
}

void TSession::ForgetHistory() {
  trails_.Clear();
  series_.Clear();
  seriesShown_.Clear();
}

// The pair stays where the bodies still have it.
void TSession::StartSeries() {
  // A pair the new set cannot index falls back to 0 and 1, or to 0 and 0 for a single body. For
  // example, a pair of 2 and 3 with only two bodies becomes 0 and 1.
  series_.Start(bodies_);
  if (series_.First() >= bodies_.size() || series_.Second() >= bodies_.size())
    series_.SetPair(0, bodies_.size() > 1 ? 1 : 0);
  series_.Offer(bodies_, 0, 0);
  // Resetting the clock makes the next due sample wait a full interval after the starting sample.
  lastSample_ = std::chrono::steady_clock::now();
}

TChange TSession::Advance(float dt, TSampling sampling) { return Advance(dt, stepsPerRepaint_, sampling); }

TChange TSession::Advance(float dt, int count, TSampling sampling) {
  // This is read before Settle clears the browsing state. It lets the change report the series as
  // sampled, because samples after the shown step were lost.
  const bool settled = !detour_ && Browsing();
  if (!detour_) Settle();
  // Only a meeting reached during this advance counts as met.
  const bool metBefore = run_.Meeting().has_value();
  const TAdvanceStart start{run_.Steps(), run_.Time(), run_.Precision()};
  return Advanced(run_.Advance(bodies_, dt, count), start, dt, count, metBefore, settled, sampling);
}

TChange TSession::Advanced(int steps, const TAdvanceStart& start, float dt, int count, bool metBefore, bool settled,
                           TSampling sampling) {
  TChange change;
  change.Steps = steps;
  stepsTaken_ += static_cast<unsigned long long>(change.Steps);
  change.Met = !metBefore && run_.Meeting().has_value();
  shownValid_ = false;
  // The state in which bodies met ends the plot, whenever the last sample was.
  change.Sampled = Sample(change.Met ? TSampling::Now : sampling) || settled;
  // Standing before the meeting comes after the sample, so the series keeps the meeting's values.
  if (change.Met && atMeeting_ == TAtMeeting::Stand) run_.StandBeforeMeeting(bodies_);
  // Shown() recomputes here, since shownValid_ was cleared above.
  if (trailsOn_) trails_.Record(Shown());
  // The history records the steps actually taken, which can be fewer than count when bodies met.
  if (historyKept_ && !detour_ && run_.Steps() > start.Steps)
    history_.Advanced(start.Steps, start.Time, dt, count, static_cast<int>(run_.Steps() - start.Steps), start.Precision,
                      bodies_, run_, watch_);
  return change;
}

bool TSession::Sample(TSampling sampling) {
  const auto now = std::chrono::steady_clock::now();
  // With no interval, a due sample never comes. With an interval of zero, now - lastSample_ is
  // never below it, so every advance samples.
  if (sampling == TSampling::WhenDue && (!sampleInterval_ || now - lastSample_ < *sampleInterval_)) return false;
  lastSample_ = now;
  return series_.Offer(bodies_, run_.Steps(), static_cast<double>(run_.Time()), run_.Phases());
}

Conservation TSession::Look() {
  const Conservation now = measured_.Of(bodies_, run_.Phases());
  watch_.Look(bodies_, run_.AtCommit(), now, run_.Time());
  return now;
}

TChange TSession::SampleNow() {
  if (tip_) return {};  // the samples after the step shown stay as they were
  const std::vector<TSample>& samples = series_.Samples();
  // A second sample of the same step is not offered.
  if (!samples.empty() && samples.back().Step == run_.Steps()) return {};
  return {.Sampled = Sample(TSampling::Now)};
}

const TAstrels& TSession::Shown() const {
  if (frame_.Of == TFrame::World) return bodies_;
  if (!shownValid_) {
    RelativeTo(bodies_, FrameOrigin(bodies_, frame_), shown_);
    shownValid_ = true;
  }
  return shown_;
}

void TSession::SetFrame(const TFrame& frame) {
  frame_ = frame;
  shownValid_ = false;
  trails_.Clear();
}

void TSession::Select(std::optional<std::size_t> index) {
  // An index past the bodies selects nothing.
  selected_ = index && *index < bodies_.size() ? index : std::nullopt;
}

std::optional<TBodyDetails> TSession::SelectedDetails() const {
  if (!selected_ || *selected_ >= bodies_.size()) return std::nullopt;
  return DetailsOf(bodies_, *selected_, FrameMotion(bodies_, frame_));
}

void TSession::SetSlider(int position) {
  slider_ = position;
  // A positive position sets the run going even if CanGo is false; Go then returns nothing while
  // the run is at a meeting.
  running_ = position > 0;
}

bool TSession::CanGo() const { return slider_ > 0 && !bodies_.empty() && !run_.Meeting(); }

void TSession::PauseOrResume() {
  if (running_)
    running_ = false;
  else
    running_ = CanGo();
}

// Once bodies have met the passes take no step: the run stands until Home or the next commit.
TChange TSession::Go() {
  if (!running_ || run_.Meeting()) return {};
  // Every method except Radau takes the whole pass in one Advance.
  if (Method() != TMethod::Radau) return Advance(StepLength());
  const bool settled = !detour_ && Browsing();
  if (!detour_) Settle();
  const TAdvanceStart start{run_.Steps(), run_.Time(), run_.Precision()};
  // The pass may step only until the wall-clock deadline passBudget_ after its start.
  const auto until = std::chrono::steady_clock::now() + passBudget_;
  const int steps = run_.AdvanceWhile(bodies_, StepLength(), stepsPerRepaint_,
                                      [until] { return std::chrono::steady_clock::now() < until; });
  // Still under way: nothing has moved.
  if (steps == 0) return {};
  // The landing is the one an advance of just those steps gives, and the history takes it
  // again as one.
  return Advanced(steps, start, StepLength(), steps, false, settled, TSampling::WhenDue);
}

TChange TSession::StepOnce() {
  // Only while paused, so a single step never runs alongside passes.
  if (running_ || !CanGo()) return {};
  return Advance(StepLength(), 1, TSampling::Now);
}

void TSession::MeasureRate() {
  const auto now = std::chrono::steady_clock::now();
  // The time since the last call is used; with none elapsed, or a count that went backwards, the
  // rate is 0. For example, 500 steps in 0.25 s give 2000.
  const double seconds = std::chrono::duration<double>(now - rateFrom_).count();
  rateFrom_ = now;
  const unsigned long long steps = run_.Steps();
  stepsPerSecond_ = seconds > 0 && steps >= rateSteps_ ? double(steps - rateSteps_) / seconds : 0;
  rateSteps_ = steps;
  const unsigned long long internal = run_.InternalSteps();
  internalStepsPerSecond_ =
      seconds > 0 && internal >= rateInternalSteps_ ? double(internal - rateInternalSteps_) / seconds : 0;
  rateInternalSteps_ = internal;
}

std::vector<TAlert> TSession::Alerts(const TReadoutWords& words, const TNumberStyle& numbers, std::size_t named) const {
  // The run gives drifts only while it keeps its state in single precision and watches them.
  return WatchAlerts(watch_.Energy(), DriftedBodies(bodies_, run_.Drifts(bodies_)), names_, numbers, words, named);
}

std::string TSession::MeetingLine(const TReadoutWords& words, const TNumberStyle& numbers) const {
  const std::optional<TMeeting>& meeting = run_.Meeting();
  // Nothing is returned unless the run stands at a meeting whose second index has a name.
  if (!meeting || meeting->Second >= names_.size()) return {};
  return MeetingText(*meeting, names_[meeting->First], names_[meeting->Second], numbers, words);
}

void TSession::ChangeSpeed(int direction) {
  const auto at = std::find(Speeds.begin(), Speeds.end(), stepsPerRepaint_);
  // For example, at 10 (index 3), +1 gives 20; at 100, +1 clamps to index 6 and stays at 100.
  const auto index = std::clamp<long>((at - Speeds.begin()) + direction, 0, long(Speeds.size()) - 1);
  stepsPerRepaint_ = Speeds[index];
}

void TSession::SetTrailsOn(bool on) {
  trailsOn_ = on;
  trails_.Clear();
}

void TSession::SetTrailLength(std::size_t points) { trails_.SetLength(points); }

TChange TSession::SetPair(std::size_t first, std::size_t second) {
  series_.SetPair(first, second);
  // While browsing, only the cut copy takes the new pair, and the change reports a resample.
  if (seriesCut_) {
    seriesShown_.SetPair(first, second);
    return {.Sampled = true};
  }
  return {.Sampled = series_.Take(bodies_, run_.Steps(), static_cast<double>(run_.Time()), run_.Phases())};
}

// Member by member, both ways in the same order as TKept lists them.
TSession::TKept TSession::Keep() {
  // The history, historyKept_, passBudget_ and the cache for Shown() are not copied.
  TKept kept;
  kept.bodies_ = bodies_;
  kept.observer_ = observer_;
  kept.run_ = run_;
  kept.series_ = series_;
  kept.trails_ = trails_;
  kept.watch_ = watch_;
  kept.measured_ = measured_;
  kept.trailsOn_ = trailsOn_;
  kept.atMeeting_ = atMeeting_;
  kept.frame_ = frame_;
  kept.names_ = names_;
  kept.selected_ = selected_;
  kept.stepsPerRepaint_ = stepsPerRepaint_;
  kept.slider_ = slider_;
  kept.running_ = running_;
  kept.stepsTaken_ = stepsTaken_;
  kept.rateSteps_ = rateSteps_;
  kept.stepsPerSecond_ = stepsPerSecond_;
  kept.rateInternalSteps_ = rateInternalSteps_;
  kept.internalStepsPerSecond_ = internalStepsPerSecond_;
  kept.rateFrom_ = rateFrom_;
  kept.sampleInterval_ = sampleInterval_;
  kept.lastSample_ = lastSample_;
  kept.tip_ = tip_;
  kept.tipResetPending_ = tipResetPending_;
  kept.seriesShown_ = seriesShown_;
  kept.seriesCut_ = seriesCut_;
  // While detour_ is set, advances neither settle nor record history.
  detour_ = true;
  return kept;
}

void TSession::Restore(const TKept& kept) {
  bodies_ = kept.bodies_;
  observer_ = kept.observer_;
  run_ = kept.run_;
  series_ = kept.series_;
  trails_ = kept.trails_;
  watch_ = kept.watch_;
  measured_ = kept.measured_;
  trailsOn_ = kept.trailsOn_;
  atMeeting_ = kept.atMeeting_;
  frame_ = kept.frame_;
  names_ = kept.names_;
  selected_ = kept.selected_;
  stepsPerRepaint_ = kept.stepsPerRepaint_;
  slider_ = kept.slider_;
  running_ = kept.running_;
  stepsTaken_ = kept.stepsTaken_;
  rateSteps_ = kept.rateSteps_;
  stepsPerSecond_ = kept.stepsPerSecond_;
  rateInternalSteps_ = kept.rateInternalSteps_;
  internalStepsPerSecond_ = kept.internalStepsPerSecond_;
  rateFrom_ = kept.rateFrom_;
  sampleInterval_ = kept.sampleInterval_;
  lastSample_ = kept.lastSample_;
  tip_ = kept.tip_;
  tipResetPending_ = kept.tipResetPending_;
  seriesShown_ = kept.seriesShown_;
  seriesCut_ = kept.seriesCut_;
  detour_ = false;
  // The series measures through this session, whatever the copy it came back from held.
  series_.SetMeasure(
      [this](const TAstrels& measured, const TPhases* phases) { return measured_.Of(measured, phases); });
  // Bodies and frame were replaced, so the relative bodies are computed again.
  shownValid_ = false;
}

}  // namespace sferion
