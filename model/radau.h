// A high-accuracy method beside the design's step: a 15th-order implicit Runge–Kutta scheme on
// Gauss–Radau spacings (Everhart 1985, "An efficient integrator that uses Gauss-Radau
// spacings"), with the adaptive step and the predictor of IAS15 (Rein & Spiegel 2015). It
// keeps the state and every sum in extended precision and takes as many steps as its
// tolerance needs, ending exactly on the time it is asked for.
//
// Within a step of length dt the acceleration is a polynomial of the step's fraction h,
//   a(h) = a₀ + b₀h + b₁h² + … + b₆h⁷,
// fitted to the accelerations at the eight Radau spacings by a predictor-corrector
// iteration; place and speed at the end are its integrals. b₆ measures the error: the step
// is chosen so that max|b₆| / max|a| stays near the tolerance.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "model/extended_state.h"

namespace sferion {

// The global error criterion ε of IAS15: at 1e-9 its error in a solar system stays at the
// rounding of double precision.
inline constexpr long double RadauTolerance = 1e-9L;

// How an advance ended.
enum class TRadauEnd {
  Reached,     // the whole span
  Floor,       // the step the tolerance asks for fell below the floor: bodies have met
  NotNumbers,  // a place, speed or acceleration is not a finite number
  Stopped,     // the caller asked it to stop before the end: the advance goes on from there
};

struct TRadauOutcome {
  TRadauEnd End = TRadauEnd::Reached;
  long double Done = 0;          // s of the span advanced: all when reached, else up to the last good step
  unsigned long long Steps = 0;  // steps taken and kept
};

class TRadau {
 public:
  // A change of b₆ between iterations below this share of the largest acceleration ends the
  // predictor-corrector iteration. In extended precision that is about where the rounding of
  // the divided differences leaves it; waiting for no change at all costs a third more
  // force evaluations and gains nothing.
  static constexpr long double ConvergedChange = 1e-13L;
  static constexpr int MostIterations = 12;
  // A step is refused when the next step it asks for is shorter than this share of it, and
  // no step grows by more than its inverse.
  static constexpr long double Safety = 0.25L;
  // A prediction reaching further than this many lengths of the step it comes from is no
  // guess worth making: the next step starts from none.
  static constexpr long double FarthestPrediction = 20;

  explicit TRadau(long double tolerance = RadauTolerance) : tolerance_(tolerance) {}

  // The next advance starts afresh: the step from its `trial`, nothing predicted.
  void Forget();

  // Advances `phases` under the pull of the masses whose G·m are `gm` by `span` seconds, to
  // the end exactly. A step cut short to land on the end keeps the step and the prediction
  // of the step it was cut from for the next advance. `trial`: the first step's length when
  // starting afresh. Stops where the step the tolerance asks for falls below `floor`, or a
  // value is not a number, with `phases` at the last good step.
  // An advance may be taken in pieces: after each step tried, kept or refused, `goOn` (when
  // given) is asked whether to go on; if not, the advance stops with `phases` where it has
  // come, `Done` into the span. Advancing again from there with the same span and `from` at
  // that `Done` takes exactly the steps the whole advance would have taken, to the bit.
  TRadauOutcome Advance(TPhases& phases, const std::vector<long double>& gm, long double span, long double trial,
                        long double floor, long double from = 0, const std::function<bool()>& goOn = {});

  // The step the next advance starts with (zero: afresh).
  long double Proposal() const { return proposal_; }
  // Force evaluations and refused steps since construction, for the benchmarks and the tests.
  unsigned long long Evaluations() const { return evaluations_; }
  unsigned long long Refused() const { return refused_; }
  // The bytes the method holds, its own and on the heap.
  std::size_t Footprint() const;

 private:
  using Values = std::vector<long double>;  // three components per body

  void Accelerations(const Values& at, Values& acc);
  void Predict(long double dt);

  long double tolerance_;
  std::size_t bodies_ = 0;
  const std::vector<long double>* gm_ = nullptr;  // the masses of the advance under way
  long double proposal_ = 0;
  // The last whole step's polynomial, what had been predicted for it, its length, and how
  // far the state has moved since its end in steps cut short.
  std::array<Values, 7> reference_, referencePredicted_;
  bool haveReference_ = false;
  long double referenceLength_ = 0, since_ = 0;
  // The step under way.
  std::array<Values, 7> b_, g_, predicted_;
  Values x0_, v0_, a0_, at_, acc_;
  unsigned long long evaluations_ = 0, refused_ = 0;
};

// The Radau spacings h₁…h₇ in (0, 1) with h₀ = 0, to the last bit of extended precision.
const std::array<long double, 8>& RadauSpacings();

}  // namespace sferion
