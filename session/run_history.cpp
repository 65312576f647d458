#include "session/run_history.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sferion {

void TRunHistory::SetBudget(std::size_t bytes) {
  budget_ = bytes;
  while (Bytes() > budget_ && checkpoints_.size() > 1) Thin();
}

void TRunHistory::SetResetPending(bool pending) { resetPending_ = pending; }

void TRunHistory::Clear() {
  checkpoints_.clear();
  spans_.clear();
  bytes_ = 0;
  spacing_ = 1;
  end_ = 0;
  resetPending_ = false;
}

void TRunHistory::Start(const TAstrels& bodies, const TRun& run, const TRunWatch& watch) {
  Clear();
  TCheckpoint first{run.Steps(), {bodies, run.Checkpoint(), watch}, 0};
  first.Bytes = first.State.Footprint();
  bytes_ = first.Bytes;
  end_ = first.Step;
  checkpoints_.push_back(std::move(first));
}

void TRunHistory::Advanced(unsigned long long from, long double timeFrom, float dt, int count, int steps,
                           TPrecision precision, const TAstrels& bodies, const TRun& run, const TRunWatch& watch) {
  if (checkpoints_.empty() || steps <= 0 || from != end_) return;
  const TSpan* last = spans_.empty() ? nullptr : &spans_.back();
  // A span goes on while its advances follow one another alike.
  if (!last || resetPending_ || last->Dt != dt || last->Count != count || last->Precision != precision ||
      (from - last->From) % static_cast<unsigned long long>(last->Count) != 0)
    spans_.push_back({from, timeFrom, dt, count, precision, resetPending_});
  resetPending_ = false;
  end_ = from + static_cast<unsigned long long>(steps);
  // One checkpoint in each stretch of `spacing_` steps from the first, where an advance first
  // ends in it: the checkpoints stay evenly spaced whatever the advances.
  if ((end_ - First()) / spacing_ == (checkpoints_.back().Step - First()) / spacing_) return;
  TCheckpoint next{end_, {bodies, run.Checkpoint(), watch}, 0};
  next.Bytes = next.State.Footprint();
  bytes_ += next.Bytes;
  checkpoints_.push_back(std::move(next));
  while (Bytes() > budget_ && checkpoints_.size() > 1) Thin();
}

// The stretches between checkpoints twice as long: of the two checkpoints a stretch now holds
// the first stays, so every other one goes, the first of all staying.
void TRunHistory::Thin() {
  spacing_ *= 2;
  const unsigned long long first = First();
  std::size_t kept = 0;
  bytes_ = 0;
  for (std::size_t k = 0; k < checkpoints_.size(); ++k) {
    if (kept > 0 && (checkpoints_[k].Step - first) / spacing_ == (checkpoints_[kept - 1].Step - first) / spacing_)
      continue;
    bytes_ += checkpoints_[k].Bytes;
    if (kept != k) checkpoints_[kept] = std::move(checkpoints_[k]);
    ++kept;
  }
  checkpoints_.resize(kept);
}

std::size_t TRunHistory::Bytes() const {
  return bytes_ + spans_.capacity() * sizeof(TSpan) + checkpoints_.size() * sizeof(TCheckpoint);
}

unsigned long long TRunHistory::First() const { return checkpoints_.empty() ? 0 : checkpoints_.front().Step; }

std::vector<unsigned long long> TRunHistory::CheckpointSteps() const {
  std::vector<unsigned long long> steps;
  steps.reserve(checkpoints_.size());
  for (const TCheckpoint& checkpoint : checkpoints_) steps.push_back(checkpoint.Step);
  return steps;
}

void TRunHistory::DropAfter(unsigned long long step) {
  if (checkpoints_.empty() || step >= end_) return;
  step = std::max(step, First());
  while (checkpoints_.size() > 1 && checkpoints_.back().Step > step) {
    bytes_ -= checkpoints_.back().Bytes;
    checkpoints_.pop_back();
  }
  while (!spans_.empty() && spans_.back().From >= step) spans_.pop_back();
  end_ = step;
}

std::vector<TRunHistory::TSpan>::const_iterator TRunHistory::SpanAt(unsigned long long step) const {
  auto after = std::upper_bound(spans_.begin(), spans_.end(), step,
                                [](unsigned long long at, const TSpan& span) { return at < span.From; });
  return after == spans_.begin() ? spans_.end() : std::prev(after);
}

long double TRunHistory::TimeOf(unsigned long long step) const {
  if (checkpoints_.empty()) return 0;
  step = std::clamp(step, First(), end_);
  const auto span = SpanAt(step);
  if (span == spans_.end()) return checkpoints_.front().State.Run.Time();
  return span->TimeFrom + static_cast<long double>(step - span->From) * span->Dt;
}

unsigned long long TRunHistory::StepAt(long double time) const {
  if (spans_.empty() || !(time > spans_.front().TimeFrom)) return First();
  for (std::size_t k = 0; k < spans_.size(); ++k) {
    const TSpan& span = spans_[k];
    const unsigned long long to = k + 1 < spans_.size() ? spans_[k + 1].From : end_;
    // The boundary between two spans belongs to the later one: up to half a step of each.
    const long double last = span.TimeFrom + static_cast<long double>(to - span.From) * span.Dt;
    if (k + 1 < spans_.size() && time > last) continue;
    const long double steps = std::round((time - span.TimeFrom) / span.Dt);
    if (!(steps > 0)) return span.From;
    if (steps >= static_cast<long double>(to - span.From)) return to;
    return span.From + static_cast<unsigned long long>(steps);
  }
  return end_;
}

unsigned long long TRunHistory::AdvancesBefore(unsigned long long step, std::size_t advances) const {
  step = std::clamp(step, First(), end_);
  for (; advances > 0 && step > First(); --advances) {
    const auto span = SpanAt(step - 1);
    if (span == spans_.end()) break;
    const unsigned long long count = static_cast<unsigned long long>(span->Count);
    step = span->From + (step - 1 - span->From) / count * count;
  }
  return std::max(step, First());
}

void TRunHistory::Reach(unsigned long long step, TRunState& state, unsigned long long watchFrom,
                        const std::function<void(const TRunState&)>& advanced) const {
  if (checkpoints_.empty()) return;
  step = std::clamp(step, First(), end_);
  if (!advanced) watchFrom = ~0ull;
  // The nearest checkpoint at or before both the step and the first advance to hand out.
  const unsigned long long from = std::min(step, watchFrom);
  const auto checkpoint =
      std::prev(std::upper_bound(checkpoints_.begin(), checkpoints_.end(), from,
                                 [](unsigned long long at, const TCheckpoint& kept) { return at < kept.Step; }));
  state = checkpoint->State;
  unsigned long long at = checkpoint->Step;
  // The history's first step is no advance's end.
  if (at == watchFrom && at > First()) advanced(state);
  while (at < step) {
    const auto span = SpanAt(at);
    if (span == spans_.end()) break;
    const unsigned long long spanEnd = std::next(span) != spans_.end() ? std::next(span)->From : end_;
    // A span's settings, made before its first advance, as the run made them.
    if (at == span->From) {
      if (span->Reset) state.Run.SetPrecision(TPrecision::Single);
      state.Run.SetPrecision(span->Precision);
    }
    // The method's advances as they were taken, and each advance that is handed out; the
    // design's steps in one go otherwise.
    unsigned long long to = std::min(step, spanEnd);
    if (state.Run.Method() == TMethod::Radau || at >= watchFrom) {
      to = std::min(to, at + static_cast<unsigned long long>(span->Count));
    } else {
      if (watchFrom > at) to = std::min(to, watchFrom);
      to = std::min(to, at + static_cast<unsigned long long>(std::numeric_limits<int>::max()));
    }
    const int count = static_cast<int>(to - at);
    const int taken = state.Run.Advance(state.Bodies, span->Dt, count);
    at += static_cast<unsigned long long>(taken);
    if (at >= watchFrom && at > First()) advanced(state);
    if (taken < count) break;  // the run met here before, and stood at the end
  }
}

}  // namespace sferion
