#include "model/run.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "model/advance_bodies.h"
#include "model/step_variants.h"

namespace sferion {

namespace {

// The two of `n` bodies closest to each other, `place(k)` giving a body's place.
template <class Place>
std::pair<std::size_t, std::size_t> ClosestOf(std::size_t n, Place place) {
  std::pair<std::size_t, std::size_t> closest{0, n > 1 ? 1 : 0};
  long double best = std::numeric_limits<long double>::infinity();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const auto [xi, yi, zi] = place(i);
      const auto [xj, yj, zj] = place(j);
      const long double dx = xi - xj, dy = yi - yj, dz = zi - zj;
      const long double squared = dx * dx + dy * dy + dz * dz;
      if (squared < best) {
        best = squared;
        closest = {i, j};
      }
    }
  return closest;
}

struct TPlace {
  long double X, Y, Z;
};

}  // namespace

std::string_view MethodName(TMethod method) { return method == TMethod::Radau ? "radau" : "design"; }

std::pair<std::size_t, std::size_t> ClosestPair(const TAstrels& bodies) {
  return ClosestOf(bodies.size(), [&](std::size_t k) { return TPlace{bodies[k].P.X, bodies[k].P.Y, bodies[k].P.Z}; });
}

TMeeting WhyNotNumbers(const TAstrels& before, float dt) {
  TMeeting why;
  auto one = [&](std::size_t k, TStopCause cause, TBrokenValue quantity) {
    why.First = why.Second = k;
    why.Cause = cause;
    why.Quantity = quantity;
    return why;
  };
  for (std::size_t k = 0; k < before.size(); ++k)
    if (!std::isfinite(before[k].M)) return one(k, TStopCause::NotANumber, TBrokenValue::Mass);
  for (std::size_t k = 0; k < before.size(); ++k) {
    const TAstrel& b = before[k];
    if (!std::isfinite(b.P.X) || !std::isfinite(b.P.Y) || !std::isfinite(b.P.Z))
      return one(k, TStopCause::NotANumber, TBrokenValue::Position);
    if (!std::isfinite(b.V.X) || !std::isfinite(b.V.Y) || !std::isfinite(b.V.Z))
      return one(k, TStopCause::NotANumber, TBrokenValue::Velocity);
  }
  // Only two bodies a few centimetres apart pull hard enough to carry a place past the range
  // in a step (the heaviest single mass pulls by 2.3e28 m/s² at a metre, 8e33 m over the
  // longest step): a place that its speed alone carries there has overflowed, any other has
  // been thrown there by a meeting.
  for (std::size_t k = 0; k < before.size(); ++k) {
    const TAstrel& b = before[k];
    const long double p[3] = {b.P.X, b.P.Y, b.P.Z}, v[3] = {b.V.X, b.V.Y, b.V.Z};
    for (int c = 0; c < 3; ++c)
      if (std::isinf(static_cast<float>(p[c] + v[c] * dt))) return one(k, TStopCause::Overflow, TBrokenValue::Position);
  }
  std::tie(why.First, why.Second) = ClosestPair(before);
  return why;
}

void TRun::Commit(const TAstrels& bodies) {
  committed_ = std::make_shared<const TAstrels>(bodies);
  Restart();
}

TRun TRun::Checkpoint() const {
  TRun copy = *this;
  // The state before the last step is wanted only to stand before a meeting in it.
  if (!meeting_ || meeting_->Step != steps_) {
    copy.before_ = TAstrels();
    copy.phasesBefore_ = TPhases();
  }
  return copy;
}

std::size_t TRun::Footprint() const {
  return sizeof(TRun) + before_.capacity() * sizeof(TAstrel) +
         (phases_.capacity() + phasesBefore_.capacity() + shadow_.Phases().capacity()) * sizeof(TPhase) +
         radau_.Footprint() - sizeof(TRadau);
}

const TAstrels& TRun::Restart() {
  steps_ = 0;
  time_ = timeBefore_ = 0;
  meeting_.reset();
  leg_.reset();
  phasesKept_ = false;
  shadow_.Forget();
  radau_.Forget();
  internalSteps_ = 0;
  atCommit_ = Measure(*committed_);
  return *committed_;
}

int TRun::Advance(TAstrels& bodies, float dt, int count) {
  leg_.reset();
  if (method_ == TMethod::Radau) return AdvanceRadau(bodies, dt, count, {});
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
      // The shadow reads the records before the step and writes only its own state.
      if (driftWatched_) shadow_.Step(bodies, dt);
      AdvanceBodies(bodies, dt);
    }
    ++steps_;
    timeBefore_ = time_;
    time_ += dt;
    bool finite = true;
    for (const TAstrel& body : bodies) finite = finite && AllFinite(body);
    if (finite) continue;
    TMeeting meeting = WhyNotNumbers(before_, dt);
    meeting.Step = steps_;
    meeting_ = meeting;
    shadow_.Forget();
    return k + 1;
  }
  return count;
}

int TRun::AdvanceWhile(TAstrels& bodies, float dt, int count, const std::function<bool()>& goOn) {
  if (method_ != TMethod::Radau) return Advance(bodies, dt, count);
  if (leg_ && leg_->Dt != dt) leg_.reset();
  return AdvanceRadau(bodies, dt, count, goOn);
}

// The span of `count` steps is one advance of the method. A meeting in it is placed in the
// step of dt in which it came: the advance is taken again from the same start up to that
// step's beginning, which the method reaches by the same steps as before, so that the run can
// stand there as it stands before a step of the design's that met. The leg holds the advance
// as far as it has come, so that a caller may take it in pieces; the run's own state stays at
// the last landing until the leg lands.
int TRun::AdvanceRadau(TAstrels& bodies, float dt, int count, const std::function<bool()>& goOn) {
  if (!leg_) {
    if (count <= 0) return count;
    if (!phasesKept_) {
      phases_ = PhasesOf(bodies);
      radau_.Forget();
      phasesKept_ = true;
    }
    leg_.emplace(TLeg{.Dt = dt, .Count = count, .Phases = phases_, .Method = radau_, .Meeting = std::nullopt});
  }
  TLeg& leg = *leg_;
  std::vector<long double> gm(bodies.size());
  for (std::size_t k = 0; k < bodies.size(); ++k) gm[k] = GravitationalConstant * bodies[k].M;
  const long double step = dt, floor = MeetingFloor * step;
  while (leg.Count > 0) {
    const TRadauOutcome outcome = leg.Method.Advance(leg.Phases, gm, step * leg.Count, step, floor, leg.Done, goOn);
    internalSteps_ += outcome.Steps;
    leg.Done = outcome.Done;
    if (outcome.End == TRadauEnd::Reached) break;
    if (outcome.End == TRadauEnd::Stopped) {
      // The end comes back to the first whole step past the stop, so that the next landing is
      // near. Not so near that a step already taken would have been cut to land on it: a
      // step that ended a rounding short of the new end would have.
      if (!leg.Shortened && !leg.Meeting) {
        long double whole = std::floor(leg.Done / step) + 1;
        if (whole * step - leg.Done <= 1e-12L * whole * step) whole += 1;
        if (whole < leg.Count) leg.Count = static_cast<int>(whole);
        leg.Shortened = true;
      }
      return 0;
    }
    // Who met: a body whose values were not numbers to begin with, or the closest pair where
    // the method stopped.
    if (!leg.Meeting) {
      // The method's own steps are no steps of dt: it has no overflow of a place to tell.
      TMeeting meeting = WhyNotNumbers(bodies, 0);
      if (meeting.Cause == TStopCause::Met)
        std::tie(meeting.First, meeting.Second) = ClosestOf(leg.Phases.size(), [&](std::size_t k) {
          return TPlace{leg.Phases[k].P[0], leg.Phases[k].P[1], leg.Phases[k].P[2]};
        });
      leg.Meeting = meeting;
    }
    // The steps of dt passed whole before the method stopped, reached again.
    leg.Count = std::min(leg.Count - 1, static_cast<int>(std::floor(outcome.Done / step)));
    leg.Phases = phases_;
    leg.Method = radau_;
    leg.Done = 0;
  }
  TLeg landed = std::move(*leg_);
  leg_.reset();
  phases_ = std::move(landed.Phases);
  radau_ = std::move(landed.Method);
  const int whole = landed.Count;
  if (!landed.Meeting) {
    before_ = bodies;
    StoreSingles(phases_, bodies);
    steps_ += static_cast<unsigned long long>(whole);
    timeBefore_ = time_ + step * (whole - 1);
    time_ += step * whole;
    return whole;
  }
  if (whole > 0) StoreSingles(phases_, bodies);
  before_ = bodies;
  phasesBefore_ = phases_;
  steps_ += static_cast<unsigned long long>(whole) + 1;
  timeBefore_ = time_ + step * whole;
  time_ += step * (whole + 1);
  TMeeting meeting = *landed.Meeting;
  meeting.Step = steps_;
  meeting_ = meeting;
  // After the step that met nothing is a number, as after the design's.
  for (TPhase& phase : phases_)
    for (int c = 0; c < 3; ++c) phase.P[c] = phase.V[c] = std::numeric_limits<long double>::quiet_NaN();
  StoreSingles(phases_, bodies);
  radau_.Forget();
  return whole + 1;
}

void TRun::SetPrecision(TPrecision precision) {
  if (precision != precision_) shadow_.Forget();
  precision_ = precision;
  // With Radau the state is the method's, whatever the precision of the design's step.
  if (precision == TPrecision::Single && method_ == TMethod::Design) phasesKept_ = false;
}

void TRun::SetDriftWatched(bool watched) {
  driftWatched_ = watched;
  shadow_.Forget();
}

std::vector<long double> TRun::Drifts(const TAstrels& bodies) const {
  if (!driftWatched_ || precision_ != TPrecision::Single || method_ != TMethod::Design) return {};
  return shadow_.Drifts(bodies);
}

void TRun::SetMethod(TMethod method) {
  if (method == method_) return;
  method_ = method;
  leg_.reset();
  phasesKept_ = false;
  shadow_.Forget();
  radau_.Forget();
}

void TRun::StandBeforeMeeting(TAstrels& bodies) {
  if (!meeting_ || meeting_->Step != steps_) return;
  bodies = before_;
  if (phasesKept_) phases_ = phasesBefore_;
  --steps_;
  time_ = timeBefore_;
}

}  // namespace sferion
