#include "session/session.h"

#include <algorithm>

#include "model/advance_bodies.h"
#include "model/body_name.h"

namespace sferion {

TSession::TSession() {
  series_.SetMeasure(
      [this](const TAstrels& measured, const TPhases* phases) { return measured_.Of(measured, phases); });
}

TChange TSession::Commit(TAstrels bodies) {
  bodies_ = std::move(bodies);
  run_.Commit(bodies_);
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

void TSession::Started() {
  trails_.Clear();
  StartSeries();
  watch_.Start();
  shownValid_ = false;
  rateSteps_ = 0;
  rateInternalSteps_ = 0;
}

void TSession::ForgetHistory() {
  trails_.Clear();
  series_.Clear();
}

// The pair stays where the bodies still have it.
void TSession::StartSeries() {
  series_.Start(bodies_);
  if (series_.First() >= bodies_.size() || series_.Second() >= bodies_.size())
    series_.SetPair(0, bodies_.size() > 1 ? 1 : 0);
  series_.Offer(bodies_, 0, 0);
  lastSample_ = std::chrono::steady_clock::now();
}

TChange TSession::Advance(float dt, TSampling sampling) { return Advance(dt, stepsPerRepaint_, sampling); }

TChange TSession::Advance(float dt, int count, TSampling sampling) {
  TChange change;
  const bool metBefore = run_.Meeting().has_value();
  change.Steps = run_.Advance(bodies_, dt, count);
  stepsTaken_ += static_cast<unsigned long long>(change.Steps);
  change.Met = !metBefore && run_.Meeting().has_value();
  shownValid_ = false;
  // The state in which bodies met ends the plot, whenever the last sample was.
  change.Sampled = Sample(change.Met ? TSampling::Now : sampling);
  if (change.Met && atMeeting_ == TAtMeeting::Stand) run_.StandBeforeMeeting(bodies_);
  if (trailsOn_) trails_.Record(Shown());
  return change;
}

bool TSession::Sample(TSampling sampling) {
  const auto now = std::chrono::steady_clock::now();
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
  const std::vector<TSample>& samples = series_.Samples();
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
  selected_ = index && *index < bodies_.size() ? index : std::nullopt;
}

std::optional<TBodyDetails> TSession::SelectedDetails() const {
  if (!selected_ || *selected_ >= bodies_.size()) return std::nullopt;
  return DetailsOf(bodies_, *selected_, FrameMotion(bodies_, frame_));
}

void TSession::SetSlider(int position) {
  slider_ = position;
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
  return Advance(StepLength());
}

TChange TSession::StepOnce() {
  if (running_ || !CanGo()) return {};
  return Advance(StepLength(), 1, TSampling::Now);
}

void TSession::MeasureRate() {
  const auto now = std::chrono::steady_clock::now();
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

std::vector<TAlert> TSession::Alerts(const TReadoutWords& words, std::string_view separator) const {
  // Single precision's coarse grid matters only while the state is kept in it.
  const std::vector<std::size_t> coarse = Precision() == TPrecision::Single && Method() == TMethod::Design
                                              ? CoarsenedBodies(bodies_, StepLength())
                                              : std::vector<std::size_t>{};
  return WatchAlerts(watch_.Energy(), coarse, names_, separator, words);
}

std::string TSession::MeetingLine(const TReadoutWords& words) const {
  const std::optional<TMeeting>& meeting = run_.Meeting();
  if (!meeting || meeting->Second >= names_.size()) return {};
  return MeetingText(*meeting, names_[meeting->First], names_[meeting->Second], words);
}

void TSession::ChangeSpeed(int direction) {
  const auto at = std::find(Speeds.begin(), Speeds.end(), stepsPerRepaint_);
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
  return {.Sampled = series_.Take(bodies_, run_.Steps(), static_cast<double>(run_.Time()), run_.Phases())};
}

// Member by member, both ways in the same order as TKept lists them.
TSession::TKept TSession::Keep() const {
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
  // The series measures through this session, whatever the copy it came back from held.
  series_.SetMeasure(
      [this](const TAstrels& measured, const TPhases* phases) { return measured_.Of(measured, phases); });
  shownValid_ = false;
}

}  // namespace sferion
