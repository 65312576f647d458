#include "model/gravity_filtered.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "model/advance_bodies.h"
#include "model/pass_threads.h"

namespace sferion::filtered {

namespace {

using Extended = long double;

thread_local TWork work;

bool AllFinite(const TAstrels& bodies, const T3DPoint* positions) {
  for (std::size_t k = 0; k < bodies.size(); ++k)
    if (!std::isfinite(positions[k].X) || !std::isfinite(positions[k].Y) || !std::isfinite(positions[k].Z) ||
        !std::isfinite(bodies[k].M))
      return false;
  return true;
}

}  // namespace

TView ViewOf(const TWork& work) {
  return {work.X.data(), work.Y.data(), work.Z.data(), work.T.data(), work.InverseCube.data(), work.Stride};
}

float ExtendedDistance(const T3DPoint& a, const T3DPoint& b) {
  const Extended dx = Extended(a.X) - b.X, dy = Extended(a.Y) - b.Y, dz = Extended(a.Z) - b.Z;
  return static_cast<float>(__builtin_sqrtl((dx * dx + dy * dy) + dz * dz));
}

T3DPoint ExtendedSums(const TAstrels& bodies, const T3DPoint* s, std::size_t k) {
  float ax = 0, ay = 0, az = 0;
  for (std::size_t p = 0; p < bodies.size(); ++p) {
    if (p == k) continue;
    const Extended r = ExtendedDistance(s[std::min(p, k)], s[std::max(p, k)]);
    const Extended pull = (GravitationalConstant * bodies[p].M) / (r * (r * r));
    ax = static_cast<float>(pull * (Extended(s[p].X) - s[k].X) + ax);
    ay = static_cast<float>(pull * (Extended(s[p].Y) - s[k].Y) + ay);
    az = static_cast<float>(pull * (Extended(s[p].Z) - s[k].Z) + az);
  }
  return {ax, ay, az};
}

void StoreGroupSums(const TAstrels& bodies, const T3DPoint* s, T3DPoint* acc, std::size_t first, std::size_t lanes,
                    unsigned decided, const double* x, const double* y, const double* z) {
  for (std::size_t lane = 0; lane < lanes && first + lane < bodies.size(); ++lane) {
    const std::size_t k = first + lane;
    acc[k] = decided & (1u << lane)
                 ? T3DPoint{static_cast<float>(x[lane]), static_cast<float>(y[lane]), static_cast<float>(z[lane])}
                 : ExtendedSums(bodies, s, k);
  }
}

bool RunFilteredPass(const TFilteredKernel& kernel, const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc,
                     int threads) {
  if (!AllFinite(bodies, positions)) return false;
  const std::size_t n = bodies.size();
  if (n < 2) return true;  // no pair: the sums stay zero
  const TSseGuard guard;
  const std::size_t walk = kernel.Lanes * kernel.GroupsAtOnce;
  const std::size_t padded = (n + walk - 1) / walk * walk;  // whole walks
  work.Stride = padded + kernel.Lanes;
  for (std::vector<double>* column : {&work.X, &work.Y, &work.Z}) column->assign(work.Stride, NAN);
  work.T.assign(work.Stride, 0);
  for (std::size_t k = 0; k < n; ++k) {
    work.X[k] = positions[k].X;
    work.Y[k] = positions[k].Y;
    work.Z[k] = positions[k].Z;
    work.T[k] = static_cast<double>(GravitationalConstant * bodies[k].M);
  }
  work.InverseCube.resize(n * work.Stride);
  if (threads < 2) {
    for (std::size_t i = 0; i < n; ++i)
      if (!kernel.FillPairRow(work, positions, n, i)) return false;
    for (std::size_t first = 0; first < n; first += walk) kernel.SumWalk(work, bodies, positions, acc, first);
    return true;
  }
  // The sums read every row, so the rows are all written first. A row writes its mirror
  // images down a column; eight rows go together, so that two threads do not write into
  // one cache line at once. A row that finds two bodies at one place spares the rows after
  // it their work, whoever takes them.
  constexpr std::size_t RowsTogether = 8;
  std::atomic<bool> together = false;
  TWork& shared = work;  // the caller's, which the helper has no name for
  auto rows = [&](std::size_t block) {
    for (std::size_t i = block * RowsTogether; i < std::min(n, (block + 1) * RowsTogether); ++i)
      if (together.load(std::memory_order_relaxed) || !kernel.FillPairRow(shared, positions, n, i)) {
        together.store(true, std::memory_order_relaxed);
        return;
      }
  };
  RunOnThreads(threads, (n + RowsTogether - 1) / RowsTogether, rows);
  if (together.load()) return false;
  auto sums = [&](std::size_t k) { kernel.SumWalk(shared, bodies, positions, acc, k * walk); };
  RunOnThreads(threads, padded / walk, sums);
  return true;
}

}  // namespace sferion::filtered
