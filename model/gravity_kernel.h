// The filtered acceleration pass, written once over a lane type. Internal to model/: each
// vector width includes it in a file of its own, built for its instructions.
//
// A lane type L holds L::Width bodies' doubles (L::Doubles), their singles (L::Singles) and a
// mask of lanes (L::Mask), and supplies the operations the pass needs:
//   Load, Store, Broadcast, Zero, Add, Sub, Mul, Div, Sqrt, Abs: on doubles, rounded to
//     nearest (the SSE guard of the pass sees to that);
//   Mul<R>, Add<R>, Fma<R> (R(a·b + c)) and Fnma<R> (R(c − a·b)) with R a rounding direction,
//     where the lane type has it;
//   ToSingles (rounded to nearest), Widen, LoadSingles, StoreSingles;
//   Same (lanes of two singles equal bit for bit, −0 ≠ +0), AllLanes, And, KeepLane (the
//     lane `lane` of `before`, the others of `after`), Bits (the mask as bits, lane 0 lowest;
//     AllBits has every lane's), ZeroBits (lanes equal to zero, as bits).
// model/gravity_avx2.cpp and model/gravity_avx512.cpp are the hardware lane types,
// model/gravity_portable.cpp the one over plain arrays.
// A deciding rule D (below) says how an interval's ends are rounded, and so how wide it must be.
#pragma once

#include <cstddef>

#include "model/gravity_filtered.h"

namespace sferion::filtered {

enum class TRounding { Nearest, Down, Up };

// The margins the error bounds prove. A distance in double lies within 3.6u of the extended
// one, a contribution within 6.01u (u = 2⁻⁵³).
struct TProvedMargins {
  // Directed rounding: the ends of an interval are rounded outward and need no room of their own.
  static constexpr double DirectedDistance = 8 * Unit;
  // Round to nearest: each end's own rounding is covered as well.
  static constexpr double NearestDistance = 10 * Unit;
  static constexpr double Contribution = ContributionMargin;
  // s = RN(U + c) and the ends RN(s ∓ e) each take half an ulp of s at most: 2⁻⁵¹|s| covers all three.
  static constexpr double Sum = 0x1p-51;
};

// A filter with no room at all: what a test must show to be wrong.
struct TNoMargins {
  static constexpr double DirectedDistance = 0, NearestDistance = 0, Contribution = 0, Sum = 0;
};

// AVX2's rule: round to nearest only. A distance is decided between RN(√Q(1 ∓ 10u)); a sum
// s = RN(U + c) within s ± (2⁻⁵¹|s| + 16u|U|). Both terms of that room scale by powers of two,
// so it is 2⁻⁵¹·RN(|s| + 4|U|) exactly as the sum of the two rounded products, and each end
// is one fused rounding of s ∓ that room.
template <class L, class M = TProvedMargins>
struct TNearestDeciding {
  using Doubles = typename L::Doubles;
  using Singles = typename L::Singles;
  using Mask = typename L::Mask;
  static_assert(M::Contribution == 4 * M::Sum);

  static Singles DistanceLow(Doubles root) { return L::ToSingles(L::Mul(root, L::Broadcast(1 - M::NearestDistance))); }
  static Singles DistanceHigh(Doubles root) { return L::ToSingles(L::Mul(root, L::Broadcast(1 + M::NearestDistance))); }

  // c := single(U + c), with the lanes where that single is not decided cleared in `same`.
  // Where the ends agree, that single is the result, and the chain goes on from it.
  static void Accumulate(Doubles u, Doubles& c, Mask& same) {
    const Doubles sum = L::Add(u, c);
    const Doubles room = L::template Fma<TRounding::Nearest>(L::Abs(u), L::Broadcast(4.0), L::Abs(sum));
    const Singles low = L::ToSingles(L::template Fnma<TRounding::Nearest>(room, L::Broadcast(M::Sum), sum));
    const Singles high = L::ToSingles(L::template Fma<TRounding::Nearest>(room, L::Broadcast(M::Sum), sum));
    same = L::And(same, L::Same(low, high));
    c = L::Widen(low);
  }
};

// AVX-512's rule: a rounding direction per operation. A distance is decided between
// RD(√Q(1 − 8u)) and RU(√Q(1 + 8u)); a sum between lo = RD(RD(U − 16u|U|) + 0 + c) and
// hi = RU(RU(U + 16u|U|) + c). Since lo and hi are doubles, and so extended numbers, and
// rounding is monotone, lo ≤ extended(U + c) ≤ hi. RD(0 − 0) is −0, which would leave every
// zero contribution to a +0 sum (the z sums of a planar set) undecided: the lower end is added
// to +0 in round to nearest first, which takes −0 to +0 and changes nothing else.
template <class L, class M = TProvedMargins>
struct TDirectedDeciding {
  using Doubles = typename L::Doubles;
  using Singles = typename L::Singles;
  using Mask = typename L::Mask;
  static constexpr TRounding Down = TRounding::Down, Up = TRounding::Up;

  static Singles DistanceLow(Doubles root) {
    return L::ToSingles(L::template Mul<Down>(root, L::Broadcast(1 - M::DirectedDistance)));
  }
  static Singles DistanceHigh(Doubles root) {
    return L::ToSingles(L::template Mul<Up>(root, L::Broadcast(1 + M::DirectedDistance)));
  }

  static void Accumulate(Doubles u, Doubles& c, Mask& same) {
    const Doubles size = L::Abs(u), margin = L::Broadcast(M::Contribution);
    const Doubles below = L::Add(L::template Fnma<Down>(size, margin, u), L::Zero());
    const Singles low = L::ToSingles(L::template Add<Down>(below, c));
    const Singles high = L::ToSingles(L::template Add<Up>(L::template Fma<Up>(size, margin, u), c));
    same = L::And(same, L::Same(low, high));
    c = L::Widen(low);
  }
};

// The pass of lane type L and rule D: its pair table and its sums, for RunFilteredPass.
template <class L, class D>
struct TFilteredPass {
  using Doubles = typename L::Doubles;
  using Singles = typename L::Singles;
  using Mask = typename L::Mask;
  static constexpr std::size_t W = L::Width;

  // Row i of the pair table: 1/r³ of the pairs i, j > i, from the decided distances, each
  // mirrored into column i. False for two bodies at one place.
  static bool FillPairRow(TWork& work, const T3DPoint* s, std::size_t n, std::size_t i) {
    const std::size_t stride = work.Stride;
    double* table = work.InverseCube.data();
    table[i * stride + i] = 0;
    const Doubles xi = L::Broadcast(work.X[i]), yi = L::Broadcast(work.Y[i]), zi = L::Broadcast(work.Z[i]);
    for (std::size_t j0 = i + 1; j0 < n; j0 += W) {
      const unsigned present = n - j0 >= W ? L::AllBits : (1u << (n - j0)) - 1;
      const Doubles dx = L::Sub(xi, L::Load(&work.X[j0]));
      const Doubles dy = L::Sub(yi, L::Load(&work.Y[j0]));
      const Doubles dz = L::Sub(zi, L::Load(&work.Z[j0]));
      const Doubles q = L::Add(L::Add(L::Mul(dx, dx), L::Mul(dy, dy)), L::Mul(dz, dz));
      if (L::ZeroBits(q) & present) return false;
      const Doubles root = L::Sqrt(q);
      Singles r = D::DistanceLow(root);
      const unsigned decided = L::Bits(L::Same(r, D::DistanceHigh(root)));
      if ((decided & present) != present) {
        alignas(64) float lanes[W];
        L::StoreSingles(lanes, r);
        for (std::size_t lane = 0; lane < W; ++lane)
          if ((present & ~decided) & (1u << lane)) lanes[lane] = ExtendedDistance(s[i], s[j0 + lane]);
        r = L::LoadSingles(lanes);
      }
      const Doubles rd = L::Widen(r);
      const Doubles inverse = L::Div(L::Broadcast(1.0), L::Mul(rd, L::Mul(rd, rd)));
      L::Store(&table[i * stride + j0], inverse);
      alignas(64) double values[W];
      L::Store(values, inverse);
      for (std::size_t lane = 0; lane < W && j0 + lane < n; ++lane) table[(j0 + lane) * stride + i] = values[lane];
    }
    return true;
  }

  // The three chains of a group of W bodies, and the lanes decided so far.
  struct TChains {
    std::size_t First;  // the group's first body
    Doubles X, Y, Z;    // the group's positions
    Doubles Cx, Cy, Cz;
    Mask Same;
  };

  static TChains Group(const TView& v, std::size_t first) {
    return {first,     L::Load(&v.X[first]), L::Load(&v.Y[first]), L::Load(&v.Z[first]), L::Zero(), L::Zero(),
            L::Zero(), L::AllLanes()};
  }

  static void AddPartner(const TView& v, std::size_t p, TChains& g) {
    const Doubles pull = L::Mul(L::Broadcast(v.T[p]), L::Load(&v.InverseCube[p * v.Stride + g.First]));
    D::Accumulate(L::Mul(pull, L::Sub(L::Broadcast(v.X[p]), g.X)), g.Cx, g.Same);
    D::Accumulate(L::Mul(pull, L::Sub(L::Broadcast(v.Y[p]), g.Y)), g.Cy, g.Same);
    D::Accumulate(L::Mul(pull, L::Sub(L::Broadcast(v.Z[p]), g.Z)), g.Cz, g.Same);
  }

  // A partner that is one of the group's own bodies: that body's lane keeps its chain.
  static void AddOwnPartner(const TView& v, std::size_t p, TChains& g) {
    const TChains before = g;
    AddPartner(v, p, g);
    const std::size_t lane = p - g.First;
    g.Cx = L::KeepLane(g.Cx, before.Cx, lane);
    g.Cy = L::KeepLane(g.Cy, before.Cy, lane);
    g.Cz = L::KeepLane(g.Cz, before.Cz, lane);
    g.Same = L::KeepLane(g.Same, before.Same, lane);
  }

  static void Finish(const TChains& g, const TAstrels& bodies, const T3DPoint* s, T3DPoint* acc) {
    alignas(64) double x[W], y[W], z[W];
    L::Store(x, g.Cx);
    L::Store(y, g.Cy);
    L::Store(z, g.Cz);
    StoreGroupSums(bodies, s, acc, g.First, W, L::Bits(g.Same), x, y, z);
  }

  // Two groups at a time: each chain waits on its own last rounding, so two groups' chains
  // keep the processor busy where one would leave it waiting.
  static void SumWalk(const TWork& work, const TAstrels& bodies, const T3DPoint* s, T3DPoint* acc, std::size_t first) {
    const std::size_t n = bodies.size();
    const TView v = ViewOf(work);
    TChains a = Group(v, first), b = Group(v, first + W);
    const bool pair = first + W < n;
    for (std::size_t p = 0; p < n; ++p) {
      if (p - a.First < W)
        AddOwnPartner(v, p, a);
      else
        AddPartner(v, p, a);
      if (!pair) continue;
      if (p - b.First < W)
        AddOwnPartner(v, p, b);
      else
        AddPartner(v, p, b);
    }
    Finish(a, bodies, s, acc);
    if (pair) Finish(b, bodies, s, acc);
  }

  static constexpr TFilteredKernel Kernel{
      .Lanes = W, .GroupsAtOnce = 2, .FillPairRow = FillPairRow, .SumWalk = SumWalk};
};

}  // namespace sferion::filtered
