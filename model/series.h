// What a run's plots show against simulated time: the energy error, the change of total
// momentum, the drift of the centre of mass, and the distance between two chosen bodies.
// The window and the headless runner both sample through this.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "model/bodies.h"
#include "model/conservation.h"

namespace sferion {

struct TSample {
  unsigned long long Step = 0;
  double Time = 0;            // s since the commit
  double EnergyError = 0;     // |ΔE/E₀|
  double MomentumChange = 0;  // |p − p₀| / Σ m|v₀|
  double CentreDrift = 0;     // |R − R₀|, m
  double Distance = 0;        // between the chosen pair, m
};

// The sample of `bodies` at a step, against the conservation of the committed set; nothing
// once a position or velocity is not a finite number. A pair index out of range gives
// distance 0. Places and speeds come from `phases` when a run keeps its state in extended
// precision.
std::optional<TSample> MeasureSample(const TAstrels& bodies, const Conservation& atStart, std::size_t first,
                                     std::size_t second, unsigned long long step, double time,
                                     const TPhases* phases = nullptr);

// A close approach of the chosen pair: a minimum of their distance at least ApproachDepth
// below the farthest they were on either side of it (see TSeries::Approaches).
constexpr double ApproachDepth = 0.1;
struct TApproach {
  double Time = 0;
  double Distance = 0;
};

// A bounded history: once it holds Capacity samples, every other one is dropped and only
// every other offer is taken from then on, so that a run of any length fits in a fixed
// memory and stays evenly spaced.
class TSeries {
 public:
  static constexpr std::size_t DefaultCapacity = 4096;
  explicit TSeries(std::size_t capacity = DefaultCapacity);

  // How the bodies offered, and the committed set, are measured: Measure, unless a caller
  // that measures each state once for all who look at it hands its own.
  using TMeasure = std::function<Conservation(const TAstrels&, const TPhases*)>;
  void SetMeasure(TMeasure measure) { measure_ = std::move(measure); }

  // Starts afresh from a committed set: its conservation is the reference.
  void Start(const TAstrels& committed);
  // Forgets the samples, keeping the reference and the pair.
  void Clear();
  // Forgets the samples after `step`: the run is shown, or goes on, from there.
  void DropAfter(unsigned long long step);
  // The pair whose distance is plotted. The history is kept, but the distance of the
  // samples taken so far is no number: it was another pair's.
  void SetPair(std::size_t first, std::size_t second);
  std::size_t First() const { return first_; }
  std::size_t Second() const { return second_; }

  // Offers the bodies at a step. Returns whether a sample was taken. Once a value is not a
  // number the series has stopped (that sample is not kept) and takes no more.
  bool Offer(const TAstrels& bodies, unsigned long long step, double time, const TPhases* phases = nullptr);
  // A sample whatever the spacing, such as the first of a new pair; it takes the place of a
  // sample of the same step. Returns whether it was taken.
  bool Take(const TAstrels& bodies, unsigned long long step, double time, const TPhases* phases = nullptr);

  const std::vector<TSample>& Samples() const { return samples_; }
  bool Stopped() const { return stopped_; }
  std::size_t Stride() const { return stride_; }
  std::vector<TApproach> Approaches() const;

 private:
  bool Append(const TAstrels& bodies, unsigned long long step, double time, const TPhases* phases);

  std::size_t capacity_;
  TMeasure measure_;
  std::size_t first_ = 0, second_ = 1;
  Conservation atStart_;
  std::vector<TSample> samples_;
  std::size_t stride_ = 1;         // offers per sample taken
  unsigned long long offers_ = 0;  // since the start
  bool stopped_ = false;
};

}  // namespace sferion
