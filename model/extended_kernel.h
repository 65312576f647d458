// The extended state's force pass in double precision, written once over a lane type.
// Internal to model/: each vector width includes it in a file of its own, built for its
// instructions, and model/extended_gravity.cpp lays out its work and shares it out.
//
// A lane type L holds L::Width bodies' doubles (L::Doubles) and supplies Load, Store,
// Broadcast, Zero, Add, Sub, Mul, Div, Sqrt and Min, each one IEEE operation per lane rounded
// to nearest (the caller's SSE guard sees to that), and KeepLane (the lane `lane` of
// `before`, the others of `after`). No operation is fused: every width performs the same
// operations on the same operands in the same order, so every width gives the same bits.
#pragma once

#include <cstddef>
#include <limits>

#include "model/extended_gravity.h"

namespace sferion::extended {

template <class L>
struct TDoublePass {
  using Doubles = typename L::Doubles;
  static constexpr std::size_t W = L::Width;

  // The group's bodies and their sums so far.
  struct TGroup {
    Doubles Hx, Hy, Hz, Lx, Ly, Lz;  // places, each the sum of a high and a low double
    Doubles Ax, Ay, Az;              // the sums
    Doubles Closest;                 // the smallest squared distance met
  };

  // One partner's pull on every lane: the pair's difference from the two parts of each place,
  // its squared distance, and the reference's gm / (Q·√Q) · Δ added to the sums.
  static void AddPartner(const TDoubleView& v, std::size_t p, TGroup& g) {
    const Doubles dx = L::Add(L::Sub(L::Broadcast(v.Hx[p]), g.Hx), L::Sub(L::Broadcast(v.Lx[p]), g.Lx));
    const Doubles dy = L::Add(L::Sub(L::Broadcast(v.Hy[p]), g.Hy), L::Sub(L::Broadcast(v.Ly[p]), g.Ly));
    const Doubles dz = L::Add(L::Sub(L::Broadcast(v.Hz[p]), g.Hz), L::Sub(L::Broadcast(v.Lz[p]), g.Lz));
    const Doubles squared = L::Add(L::Add(L::Mul(dx, dx), L::Mul(dy, dy)), L::Mul(dz, dz));
    const Doubles pull = L::Div(L::Broadcast(v.Gm[p]), L::Mul(squared, L::Sqrt(squared)));
    g.Ax = L::Add(g.Ax, L::Mul(pull, dx));
    g.Ay = L::Add(g.Ay, L::Mul(pull, dy));
    g.Az = L::Add(g.Az, L::Mul(pull, dz));
    g.Closest = L::Min(g.Closest, squared);
  }

  // The W bodies from `first`: every partner in ascending order, each lane skipping its own
  // body. A lane past the last body is padding, and its results are never read.
  static void Group(const TDoubleView& v, std::size_t first) {
    TGroup g{L::Load(&v.Hx[first]),
             L::Load(&v.Hy[first]),
             L::Load(&v.Hz[first]),
             L::Load(&v.Lx[first]),
             L::Load(&v.Ly[first]),
             L::Load(&v.Lz[first]),
             L::Zero(),
             L::Zero(),
             L::Zero(),
             L::Broadcast(std::numeric_limits<double>::infinity())};
    const std::size_t own = first + W < v.N ? first + W : v.N;
    for (std::size_t p = 0; p < first; ++p) AddPartner(v, p, g);
    for (std::size_t p = first; p < own; ++p) {
      const TGroup before = g;
      AddPartner(v, p, g);
      const std::size_t lane = p - first;
      g.Ax = L::KeepLane(g.Ax, before.Ax, lane);
      g.Ay = L::KeepLane(g.Ay, before.Ay, lane);
      g.Az = L::KeepLane(g.Az, before.Az, lane);
      g.Closest = L::KeepLane(g.Closest, before.Closest, lane);
    }
    for (std::size_t p = own; p < v.N; ++p) AddPartner(v, p, g);
    L::Store(&v.Ax[first], g.Ax);
    L::Store(&v.Ay[first], g.Ay);
    L::Store(&v.Az[first], g.Az);
    L::Store(&v.Closest[first], g.Closest);
  }

  static constexpr TDoubleKernel Kernel{.Lanes = W, .Group = Group};
};

}  // namespace sferion::extended
