// The run single precision would be without its roundings: the same predictor-corrector
// steps, taken in extended precision beside the records' from the same start, with the same
// dt each time. Where a body's stored place stands from its place here is what the roundings
// have cost it so far: piled up, not a step's worth.
#pragma once

#include <vector>

#include "model/bodies.h"
#include "model/extended_state.h"

namespace sferion {

class TShadowRun {
 public:
  // The next step starts the shadow afresh from the records as they are then.
  void Forget() { kept_ = false; }
  // A step of dt that the records are about to take from `bodies`: the shadow takes it too,
  // starting from them when it is not kept.
  void Step(const TAstrels& bodies, float dt);
  // Whether the shadow has taken the steps since the records were last set.
  bool Kept() const { return kept_; }
  const TPhases& Phases() const { return phases_; }
  // Each body's distance between its place in `bodies` and in the shadow, in metres;
  // empty while the shadow is not kept.
  std::vector<long double> Drifts(const TAstrels& bodies) const;

 private:
  TPhases phases_;
  bool kept_ = false;
};

}  // namespace sferion
