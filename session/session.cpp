#include "session/session.h"

#include <algorithm>

#include "model/advance_bodies.h"
#include "model/body_name.h"

namespace sferion {

TSession::TSession(TAstrels& bodies) : bodies_(bodies) {
  series_.SetMeasure(
      [this](const TAstrels& measured, const TPhases* phases) { return measured_.Of(measured, phases); });
}

TChange TSession::Commit(TAstrels bodies) {
  bodies_ = std::move(bodies);
  run_.Commit(bodies_);
  names_.clear();
  for (const TAstrel& body : bodies_) names_.push_back(DecodeName(body.Name));
  trails_.Clear();
  StartSeries();
  watch_.Start();
  shownValid_ = false;
  return {.Sampled = true, .Started = true};
}

TChange TSession::Home() {
  bodies_ = run_.Restart();
  trails_.Clear();
  StartSeries();
  watch_.Start();
  shownValid_ = false;
  return {.Sampled = true, .Started = true};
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

const TAstrels& TSession::Shown() {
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

const std::vector<std::string>& TSession::Names() {
  // A set put in place without a commit (a test's, say) is decoded when it is first asked for.
  if (names_.size() != bodies_.size()) {
    names_.clear();
    for (const TAstrel& body : bodies_) names_.push_back(DecodeName(body.Name));
  }
  return names_;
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

}  // namespace sferion
