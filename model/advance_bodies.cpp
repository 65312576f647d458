/*
 * Fits the body array to the generic predictor-corrector step: TRecords hands the step each body's
 * P and V by index and writes both back together, and each entry point differs only in how the
 * accelerations at the step's trial places are summed.
 */
#include "model/advance_bodies.h"

#include <limits>

#include "model/gravity.h"
#include "model/predictor_corrector.h"

namespace {

// The step is defined in the 80-bit extended format: a 64-bit significand.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 extended type");

// The records as the step's state: each place and speed stored as singles.
struct TRecords {
  TAstrels& Bodies;
  const T3DPoint& Place(std::size_t k) const { return Bodies[k].P; }
  const T3DPoint& Speed(std::size_t k) const { return Bodies[k].V; }
  void Set(std::size_t k, const T3DPoint& place, const T3DPoint& speed) {
    Bodies[k].P = place;
    Bodies[k].V = speed;
  }
};

template <class Accelerations>
void Step(TAstrels& bodies, float dt, Accelerations accelerations) {
  // The step reads and writes the same array the accelerations lambda captures by reference.
  TRecords records{bodies};
  sferion::step::PredictorCorrector<T3DPoint>(records, bodies.size(), dt, accelerations);
}

}  // namespace

// Takes the variant ChosenStepVariant gives and the overload without a thread count.
void AdvanceBodies(TAstrels& bodies, float dt) { sferion::AdvanceBodiesWith(sferion::ChosenStepVariant(), bodies, dt); }

void sferion::AdvanceBodiesWith(TStepVariant variant, TAstrels& bodies, float dt) {
  Step(bodies, dt, [&](const T3DPoint* at, T3DPoint* acc) { AccumulateGravity(variant, bodies, at, acc); });
}

void sferion::AdvanceBodiesWith(TStepVariant variant, int threads, TAstrels& bodies, float dt) {
  Step(bodies, dt, [&](const T3DPoint* at, T3DPoint* acc) { AccumulateGravity(variant, threads, bodies, at, acc); });
}

void sferion::AdvanceBodiesWithPass(TGravityPass pass, TAstrels& bodies, float dt) {
  Step(bodies, dt, [&](const T3DPoint* at, T3DPoint* acc) {
    // When the pass returns false, the x87 sum fills the accelerations for this evaluation
    // instead; the pass is asked again at every evaluation of the step.
    if (!pass(bodies, at, acc)) AccumulateGravityX87(bodies, at, acc);
  });
}
