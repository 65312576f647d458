// Quantities a gravitating system keeps, to judge how well a run kept them.
#pragma once

#include "model/bodies.h"
#include "model/extended_state.h"

namespace sferion {

struct Conservation {
  long double Kinetic = 0;           // J
  long double Potential = 0;         // J
  long double Momentum[3] = {};      // kg m/s
  long double CentreOfMass[3] = {};  // m; not-a-number when the total mass is zero
  long double MomentumScale = 0;     // Σ m·|v|, kg m/s: what a change of momentum is measured against
  long double Total() const { return Kinetic + Potential; }
};

// Masses from the records; places and speeds from `phases` when given (a run kept in
// extended precision), else from the records.
Conservation Measure(const TAstrels& bodies, const TPhases* phases = nullptr);

// The state measured last and its measure. The readout and the plots each look at a run a
// few times a second; a look at the state measured last (the same records and, where the run
// keeps one, the same extended state, to the last bit) takes that measure again instead of
// summing every pair anew.
class TLastMeasure {
 public:
  const Conservation& Of(const TAstrels& bodies, const TPhases* phases = nullptr);
  unsigned long long Measures() const { return measures_; }  // the sums made so far

 private:
  bool Holds(const TAstrels& bodies, const TPhases* phases) const;

  bool held_ = false;
  TAstrels bodies_;
  TPhases phases_;
  bool withPhases_ = false;
  Conservation measure_;
  unsigned long long measures_ = 0;
};

// (E − E₀) / |E₀|: how far the total energy has moved since `start`.
long double RelativeEnergyChange(const Conservation& start, const Conservation& now);
// |p − p₀| / Σ m·|v₀|: how far the total momentum has moved since `start`, against the
// momenta that make it up (the total itself is often zero).
long double RelativeMomentumChange(const Conservation& start, const Conservation& now);

}  // namespace sferion
