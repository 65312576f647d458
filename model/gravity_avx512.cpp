// The filtered acceleration pass in AVX-512 double precision (F and VL), eight bodies to a
// vector. AVX-512 gives each instruction its own rounding direction, so an interval's ends
// are rounded outward and need no room for their own roundings: the distance takes a margin
// of 8u (error below 3.6u), and a sum c := single(U + c) is decided between
// lo = RD(RD(U − 16u|U|) + 0 + c) and hi = RU(RU(U + 16u|U|) + c) (u = 2⁻⁵³; the
// contribution's error is below 6.01u). It keeps the AVX2 kernel's structure step for step;
// only the width and the deciding differ. What every width shares is in
// model/gravity_filtered.h.
// GCC 12's AVX-512 intrinsics fill the lanes they leave alone from a self-initialised
// variable (_mm512_undefined_pd), which its own uninitialised-use warning then reports.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstddef>

#include "model/gravity_filtered.h"

#define SFERION_AVX512 __attribute__((target("avx512f,avx512vl")))
#define SFERION_AVX512_INLINE __attribute__((target("avx512f,avx512vl"), always_inline)) inline

namespace sferion {

namespace {

using namespace filtered;

constexpr double DistanceMargin = 8 * Unit;
constexpr int Down = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
constexpr int Up = _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC;

// Lanes of two vectors of singles that are equal bit for bit (−0 and +0 differ), as a mask.
SFERION_AVX512_INLINE __mmask8 SameBits(__m256 a, __m256 b) {
  return _mm256_cmpeq_epi32_mask(_mm256_castps_si256(a), _mm256_castps_si256(b));
}

// Row i of the pair table: 1/r³ of the pairs i, j > i, from the decided distances, each
// mirrored into column i. False for two bodies at one place.
SFERION_AVX512 bool FillPairRow(TWork& work, const T3DPoint* s, std::size_t n, std::size_t i) {
  const std::size_t stride = work.Stride;
  double* table = work.InverseCube.data();
  table[i * stride + i] = 0;
  const __m512d xi = _mm512_set1_pd(work.X[i]), yi = _mm512_set1_pd(work.Y[i]), zi = _mm512_set1_pd(work.Z[i]);
  for (std::size_t j0 = i + 1; j0 < n; j0 += 8) {
    const __mmask8 present = n - j0 >= 8 ? 0xFF : (1u << (n - j0)) - 1;
    const __m512d dx = _mm512_sub_pd(xi, _mm512_loadu_pd(&work.X[j0]));
    const __m512d dy = _mm512_sub_pd(yi, _mm512_loadu_pd(&work.Y[j0]));
    const __m512d dz = _mm512_sub_pd(zi, _mm512_loadu_pd(&work.Z[j0]));
    const __m512d q = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy)), _mm512_mul_pd(dz, dz));
    if (_mm512_mask_cmp_pd_mask(present, q, _mm512_setzero_pd(), _CMP_EQ_OQ)) return false;
    const __m512d root = _mm512_sqrt_pd(q);
    __m256 r = _mm512_cvtpd_ps(_mm512_mul_round_pd(root, _mm512_set1_pd(1 - DistanceMargin), Down));
    const __m256 high = _mm512_cvtpd_ps(_mm512_mul_round_pd(root, _mm512_set1_pd(1 + DistanceMargin), Up));
    const __mmask8 decided = SameBits(r, high);
    if ((decided & present) != present) {
      alignas(32) float lanes[8];
      _mm256_store_ps(lanes, r);
      for (int lane = 0; lane < 8; ++lane)
        if ((present & ~decided) & (1 << lane)) lanes[lane] = ExtendedDistance(s[i], s[j0 + lane]);
      r = _mm256_load_ps(lanes);
    }
    const __m512d rd = _mm512_cvtps_pd(r);
    const __m512d inverse = _mm512_div_pd(_mm512_set1_pd(1.0), _mm512_mul_pd(rd, _mm512_mul_pd(rd, rd)));
    _mm512_storeu_pd(&table[i * stride + j0], inverse);
    alignas(64) double values[8];
    _mm512_store_pd(values, inverse);
    for (int lane = 0; lane < 8 && j0 + lane < n; ++lane) table[(j0 + lane) * stride + i] = values[lane];
  }
  return true;
}

// One rounding step of a chain: c := single(U + c), with the lanes where that single is not
// decided cleared in `same`. The ends are rounded outward, so each holds the extended sum on
// its side, and where both give one single, that single is the result and the chain goes on
// from it. RD(0 − 0) is −0, which would leave every zero contribution to a +0 sum (the z sums
// of a planar set) undecided: the lower end is added to +0 in round to nearest first, which
// takes −0 to +0 and changes nothing else.
SFERION_AVX512_INLINE void Accumulate(__m512d u, __m512d& c, __mmask8& same) {
  const __m512d size = _mm512_abs_pd(u), margin = _mm512_set1_pd(ContributionMargin);
  const __m512d below = _mm512_add_pd(_mm512_fnmadd_round_pd(size, margin, u, Down), _mm512_setzero_pd());
  const __m256 low = _mm512_cvtpd_ps(_mm512_add_round_pd(below, c, Down));
  const __m256 high = _mm512_cvtpd_ps(_mm512_add_round_pd(_mm512_fmadd_round_pd(size, margin, u, Up), c, Up));
  same &= SameBits(low, high);
  c = _mm512_cvtps_pd(low);
}

// The three chains of a group of eight bodies, and the lanes decided so far.
struct TChains {
  std::size_t First;  // the group's first body
  __m512d X, Y, Z;    // the group's positions
  __m512d Cx, Cy, Cz;
  __mmask8 Same;
};

SFERION_AVX512_INLINE void AddPartner(const TView& v, std::size_t p, TChains& g) {
  const __m512d pull = _mm512_mul_pd(_mm512_set1_pd(v.T[p]), _mm512_loadu_pd(&v.InverseCube[p * v.Stride + g.First]));
  Accumulate(_mm512_mul_pd(pull, _mm512_sub_pd(_mm512_set1_pd(v.X[p]), g.X)), g.Cx, g.Same);
  Accumulate(_mm512_mul_pd(pull, _mm512_sub_pd(_mm512_set1_pd(v.Y[p]), g.Y)), g.Cy, g.Same);
  Accumulate(_mm512_mul_pd(pull, _mm512_sub_pd(_mm512_set1_pd(v.Z[p]), g.Z)), g.Cz, g.Same);
}

// A partner that is one of the group's own bodies: that body's lane keeps its chain.
SFERION_AVX512_INLINE void AddOwnPartner(const TView& v, std::size_t p, TChains& g) {
  const TChains before = g;
  AddPartner(v, p, g);
  const __mmask8 own = static_cast<__mmask8>(1u << (p - g.First));
  g.Cx = _mm512_mask_mov_pd(g.Cx, own, before.Cx);
  g.Cy = _mm512_mask_mov_pd(g.Cy, own, before.Cy);
  g.Cz = _mm512_mask_mov_pd(g.Cz, own, before.Cz);
  g.Same = (g.Same & ~own) | (before.Same & own);
}

SFERION_AVX512 TChains Group(const TView& v, std::size_t first) {
  return {first,
          _mm512_loadu_pd(&v.X[first]),
          _mm512_loadu_pd(&v.Y[first]),
          _mm512_loadu_pd(&v.Z[first]),
          _mm512_setzero_pd(),
          _mm512_setzero_pd(),
          _mm512_setzero_pd(),
          0xFF};
}

SFERION_AVX512 void Finish(const TChains& g, const TAstrels& bodies, const T3DPoint* s, T3DPoint* acc) {
  alignas(64) double x[8], y[8], z[8];
  _mm512_store_pd(x, g.Cx);
  _mm512_store_pd(y, g.Cy);
  _mm512_store_pd(z, g.Cz);
  StoreGroupSums(bodies, s, acc, g.First, 8, g.Same, x, y, z);
}

// Two groups at a time: each chain waits on its own last rounding, so two groups' chains
// keep the processor busy where one would leave it waiting.
SFERION_AVX512 void SumWalk(const TWork& work, const TAstrels& bodies, const T3DPoint* s, T3DPoint* acc,
                            std::size_t first) {
  const std::size_t n = bodies.size();
  const TView v = ViewOf(work);
  TChains a = Group(v, first), b = Group(v, first + 8);
  const bool pair = first + 8 < n;
  for (std::size_t p = 0; p < n; ++p) {
    if (p - a.First < 8)
      AddOwnPartner(v, p, a);
    else
      AddPartner(v, p, a);
    if (!pair) continue;
    if (p - b.First < 8)
      AddOwnPartner(v, p, b);
    else
      AddPartner(v, p, b);
  }
  Finish(a, bodies, s, acc);
  if (pair) Finish(b, bodies, s, acc);
}

constexpr TFilteredKernel Avx512Kernel{.Lanes = 8, .GroupsAtOnce = 2, .FillPairRow = FillPairRow, .SumWalk = SumWalk};

}  // namespace

bool ProcessorRunsAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

bool AccumulateGravityAvx512(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  return RunFilteredPass(Avx512Kernel, bodies, positions, acc, 1);
}

bool AccumulateGravityAvx512OnTwoThreads(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  return RunFilteredPass(Avx512Kernel, bodies, positions, acc, 2);
}

}  // namespace sferion
