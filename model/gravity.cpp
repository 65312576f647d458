#include "model/gravity.h"

#include <algorithm>
#include <chrono>

#include "model/advance_bodies.h"

namespace sferion {

namespace {

using Extended = long double;

}  // namespace

// Gravity of every other body, added into `acc` one contribution at a time in ascending
// order of the partner's index, rounded to single after each contribution.
//
// The order of the additions is what fixes the last bits of the result, so the loops keep
// it exactly: pairs i < j, i ascending, j ascending. Each pair costs one square root and
// two divisions, and its cube serves all six updates. Body i's accumulator stays in a local
// between partners; it already holds the contributions of the partners before it, which
// came in when i was their j.
//
// Both differences are formed, s_j − s_i for body i and s_i − s_j for body j. They are each
// other's negation except for equal coordinates, where both are +0: a negated one would
// add −0 and keep an accumulator that underflowed to −0 at −0.
//
// The partners of i go in blocks: first every distance of the block (independent square
// roots, each rounded to single on its way to the buffer, as the distance is stored
// anyway), then the divisions and the updates in order. The two halves of the long
// per-pair chain then overlap across partners instead of waiting on each other. The
// differences are formed again in the second half: subtractions cost less than keeping
// them in extended precision across the block.
void AccumulateGravityX87(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  constexpr std::size_t Block = 64;
  float distance[Block];
  const std::size_t n = bodies.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const T3DPoint& si = positions[i];
    const Extended gmi = GravitationalConstant * bodies[i].M;
    const Extended xi = si.X, yi = si.Y, zi = si.Z;
    float axi = acc[i].X, ayi = acc[i].Y, azi = acc[i].Z;
    for (std::size_t first = i + 1; first < n; first += Block) {
      const std::size_t last = std::min(n, first + Block);
      for (std::size_t j = first; j < last; ++j) {
        const T3DPoint& sj = positions[j];
        const Extended dx = xi - sj.X, dy = yi - sj.Y, dz = zi - sj.Z;
        distance[j - first] = static_cast<float>(__builtin_sqrtl((dx * dx + dy * dy) + dz * dz));
      }
      for (std::size_t j = first; j < last; ++j) {
        const T3DPoint& sj = positions[j];
        const Extended toJx = sj.X - xi, toJy = sj.Y - yi, toJz = sj.Z - zi;  // s_j − s_i, for body i
        const Extended toIx = xi - sj.X, toIy = yi - sj.Y, toIz = zi - sj.Z;  // s_i − s_j, for body j
        const Extended r = distance[j - first];
        const Extended r3 = r * (r * r);
        const Extended pullOfJ = (GravitationalConstant * bodies[j].M) / r3;
        const Extended pullOfI = gmi / r3;
        T3DPoint& aj = acc[j];
        axi = static_cast<float>(pullOfJ * toJx + axi);
        aj.X = static_cast<float>(pullOfI * toIx + aj.X);
        ayi = static_cast<float>(pullOfJ * toJy + ayi);
        aj.Y = static_cast<float>(pullOfI * toIy + aj.Y);
        azi = static_cast<float>(pullOfJ * toJz + azi);
        aj.Z = static_cast<float>(pullOfI * toIz + aj.Z);
      }
    }
    acc[i] = {axi, ayi, azi};
  }
}

void AccumulateGravity(TStepVariant variant, const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  const int threads = PassThreads(bodies.size());
  if (threads < 2 || !ChosenStepThreads().Automatic() || !EntryOf(variant).PassOnThreads) {
    AccumulateGravity(variant, threads, bodies, positions, acc);
    return;
  }
  // Where more threads may pay, whether they do is measured as the passes go.
  thread_local TThreadTrial trial;
  const int tried = trial.Next(bodies.size(), threads);
  const auto start = std::chrono::steady_clock::now();
  AccumulateGravity(variant, tried, bodies, positions, acc);
  trial.Took(bodies.size(), tried, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void AccumulateGravity(TStepVariant variant, int threads, const TAstrels& bodies, const T3DPoint* positions,
                       T3DPoint* acc) {
  const TStepVariantEntry& entry = EntryOf(variant);
  const bool taken =
      entry.PassOnThreads ? entry.PassOnThreads(bodies, positions, acc, threads) : entry.Pass(bodies, positions, acc);
  if (!taken) AccumulateGravityX87(bodies, positions, acc);
}

}  // namespace sferion
