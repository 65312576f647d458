#include "model/series.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/run.h"

namespace sferion {

namespace {

double DistanceBetween(const TAstrel& a, const TAstrel& b) {
  const double dx = double(a.P.X) - b.P.X, dy = double(a.P.Y) - b.P.Y, dz = double(a.P.Z) - b.P.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double DistanceBetween(const TPhase& a, const TPhase& b) {
  const long double dx = a.P[0] - b.P[0], dy = a.P[1] - b.P[1], dz = a.P[2] - b.P[2];
  return static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace

TSeries::TSeries(std::size_t capacity) : capacity_(capacity < 4 ? 4 : capacity) {}

void TSeries::Start(const TAstrels& committed) {
  atStart_ = measure_ ? measure_(committed, nullptr) : Measure(committed);
  Clear();
}

void TSeries::Clear() {
  samples_.clear();
  stride_ = 1;
  offers_ = 0;
  stopped_ = false;
}

void TSeries::DropAfter(unsigned long long step) {
  std::erase_if(samples_, [step](const TSample& sample) { return sample.Step > step; });
  stopped_ = false;
}

void TSeries::SetPair(std::size_t first, std::size_t second) {
  first_ = first;
  second_ = second;
  for (TSample& sample : samples_) sample.Distance = std::numeric_limits<double>::quiet_NaN();
}

namespace {

// A sample from the conservation of `bodies` measured already; their values are numbers.
TSample SampleOf(const TAstrels& bodies, const Conservation& atStart, const Conservation& now, std::size_t first,
                 std::size_t second, unsigned long long step, double time, const TPhases* phases) {
  TSample sample;
  sample.Step = step;
  sample.Time = time;
  sample.EnergyError = static_cast<double>(std::fabs(RelativeEnergyChange(atStart, now)));
  sample.MomentumChange = static_cast<double>(RelativeMomentumChange(atStart, now));
  double drift = 0;
  for (int k = 0; k < 3; ++k) {
    const double d = static_cast<double>(now.CentreOfMass[k] - atStart.CentreOfMass[k]);
    drift += d * d;
  }
  sample.CentreDrift = std::sqrt(drift);
  const bool pair = first < bodies.size() && second < bodies.size();
  sample.Distance = !pair    ? 0
                    : phases ? DistanceBetween((*phases)[first], (*phases)[second])
                             : DistanceBetween(bodies[first], bodies[second]);
  return sample;
}

// The bodies decide: with no mass or no energy at the start a ratio may be no number
// while the run is sound.
bool Sound(const TAstrels& bodies) {
  return std::all_of(bodies.begin(), bodies.end(), [](const TAstrel& body) { return AllFinite(body); });
}

}  // namespace

std::optional<TSample> MeasureSample(const TAstrels& bodies, const Conservation& atStart, std::size_t first,
                                     std::size_t second, unsigned long long step, double time, const TPhases* phases) {
  if (phases && phases->size() != bodies.size()) phases = nullptr;
  if (!Sound(bodies)) return std::nullopt;
  return SampleOf(bodies, atStart, Measure(bodies, phases), first, second, step, time, phases);
}

bool TSeries::Offer(const TAstrels& bodies, unsigned long long step, double time, const TPhases* phases) {
  if (stopped_ || offers_++ % stride_ != 0) return false;
  return Append(bodies, step, time, phases);
}

bool TSeries::Take(const TAstrels& bodies, unsigned long long step, double time, const TPhases* phases) {
  if (stopped_) return false;
  if (!samples_.empty() && samples_.back().Step == step) samples_.pop_back();
  return Append(bodies, step, time, phases);
}

bool TSeries::Append(const TAstrels& bodies, unsigned long long step, double time, const TPhases* phases) {
  if (phases && phases->size() != bodies.size()) phases = nullptr;
  if (!Sound(bodies)) {
    stopped_ = true;
    return false;
  }
  const Conservation now = measure_ ? measure_(bodies, phases) : Measure(bodies, phases);
  samples_.push_back(SampleOf(bodies, atStart_, now, first_, second_, step, time, phases));
  if (samples_.size() == capacity_) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < samples_.size(); k += 2) samples_[kept++] = samples_[k];
    samples_.resize(kept);
    // Offers are counted from the start, so the samples kept and those to come stand
    // evenly, at every 2·stride-th offer.
    stride_ *= 2;
  }
  return true;
}

std::vector<TApproach> TSeries::Approaches() const {
  // A close approach is a minimum well below its neighbourhood: the pair came to it from at
  // least 1/(1 − Depth) times as far, and goes from it to at least as far again before it
  // comes nearer. The wobble of a nearly circular orbit, or of a pair a third body pulls at,
  // marks nothing; neither does a jitter of the last bits.
  enum { Unknown, Falling, Rising } way = Unknown;
  std::vector<TApproach> approaches;
  // The distance is followed from the first sample of the pair chosen last.
  const auto first = std::find_if(samples_.begin(), samples_.end(),
                                  [](const TSample& sample) { return !std::isnan(sample.Distance); });
  if (first == samples_.end()) return approaches;
  TApproach low{first->Time, first->Distance};
  double high = first->Distance;
  for (auto next = first; next != samples_.end(); ++next) {
    const TSample& sample = *next;
    if (sample.Distance < low.Distance) low = {sample.Time, sample.Distance};
    high = std::max(high, sample.Distance);
    if (way != Rising && low.Distance <= sample.Distance * (1 - ApproachDepth)) {
      if (way == Falling) approaches.push_back(low);
      way = Rising;
      high = sample.Distance;
    } else if (way != Falling && sample.Distance <= high * (1 - ApproachDepth)) {
      way = Falling;
      low = {sample.Time, sample.Distance};
    }
  }
  return approaches;
}

}  // namespace sferion
