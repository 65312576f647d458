#include "model/advance_bodies.h"

#include <limits>
#include <vector>

#include "model/gravity.h"

namespace {

using Extended = long double;
// The step is defined in the 80-bit extended format: a 64-bit significand.
static_assert(std::numeric_limits<Extended>::digits == 64, "long double must be the x87 extended type");

// stored( ((dt × dt) × a) / 2 + ((v × dt) + p) ), for one component.
float Drift(float p, float v, float a, Extended dt, Extended dtSquared) {
  return static_cast<float>((dtSquared * a) / 2 + ((v * dt) + p));
}

T3DPoint Drift(const T3DPoint& p, const T3DPoint& v, const T3DPoint& a, Extended dt, Extended dtSquared) {
  return {Drift(p.X, v.X, a.X, dt, dtSquared), Drift(p.Y, v.Y, a.Y, dt, dtSquared),
          Drift(p.Z, v.Z, a.Z, dt, dtSquared)};
}

float Mean(float a, float b) { return static_cast<float>((Extended(a) + b) / 2); }

float Kick(float v, float a, Extended dt) { return static_cast<float>((a * dt) + v); }

}  // namespace

void AdvanceBodies(TAstrels& bodies, float dt) { sferion::AdvanceBodiesWith(sferion::ChosenStepVariant(), bodies, dt); }

void sferion::AdvanceBodiesWith(TStepVariant variant, TAstrels& bodies, float dt) {
  AdvanceBodiesWith(variant, PassThreads(bodies.size()), bodies, dt);
}

void sferion::AdvanceBodiesWith(TStepVariant variant, int threads, TAstrels& bodies, float dt) {
  const std::size_t n = bodies.size();
  // Allocated before any body changes, so running out of memory leaves the set as it was.
  std::vector<T3DPoint> a(n), predicted(n), b(n);

  const Extended step = dt;
  const Extended stepSquared = step * step;

  for (std::size_t k = 0; k < n; ++k) predicted[k] = bodies[k].P;  // the current positions, for the first pass
  sferion::AccumulateGravity(variant, threads, bodies, predicted.data(), a.data());
  for (std::size_t k = 0; k < n; ++k) predicted[k] = Drift(bodies[k].P, bodies[k].V, a[k], step, stepSquared);
  sferion::AccumulateGravity(variant, threads, bodies, predicted.data(), b.data());

  for (std::size_t k = 0; k < n; ++k) {
    TAstrel& body = bodies[k];
    T3DPoint& mean = a[k];
    mean = {Mean(mean.X, b[k].X), Mean(mean.Y, b[k].Y), Mean(mean.Z, b[k].Z)};
    body.P = Drift(body.P, body.V, mean, step, stepSquared);
    body.V = {Kick(body.V.X, mean.X, step), Kick(body.V.Y, mean.Y, step), Kick(body.V.Z, mean.Z, step)};
  }
}
