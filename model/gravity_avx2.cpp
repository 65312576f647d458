// The filtered acceleration pass in AVX2 double precision, four bodies to a vector. AVX2
// rounds to nearest only, so each decision widens its interval by the roundings of its own
// ends: the distance takes a margin of 10u (error below 3.6u), and a sum s = RN(U + c) the
// interval s ± (2⁻⁵¹|s| + 16u|U|) (u = 2⁻⁵³; the contribution's error is below 6.01u).
// What every width shares is in model/gravity_filtered.h.
#include <immintrin.h>

#include <cstddef>

#include "model/gravity_filtered.h"

#define SFERION_AVX2 __attribute__((target("avx2,fma")))
#define SFERION_AVX2_INLINE __attribute__((target("avx2,fma"), always_inline)) inline

namespace sferion {

namespace {

using namespace filtered;

constexpr double DistanceMargin = 10 * Unit;
constexpr double SumMargin = 0x1p-51;

SFERION_AVX2_INLINE __m256d LaneMask(int bits) {
  return _mm256_castsi256_pd(
      _mm256_set_epi64x(bits & 8 ? -1 : 0, bits & 4 ? -1 : 0, bits & 2 ? -1 : 0, bits & 1 ? -1 : 0));
}

// Lanes of two vectors of singles that are equal bit for bit (−0 and +0 differ), as a mask.
SFERION_AVX2_INLINE __m128i SameBits(__m128 a, __m128 b) {
  return _mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b));
}

SFERION_AVX2_INLINE __m256d Abs(__m256d v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }

// Row i of the pair table: 1/r³ of the pairs i, j > i, from the decided distances, each
// mirrored into column i. False for two bodies at one place.
SFERION_AVX2 bool FillPairRow(TWork& work, const T3DPoint* s, std::size_t n, std::size_t i) {
  const std::size_t stride = work.Stride;
  double* table = work.InverseCube.data();
  table[i * stride + i] = 0;
  const __m256d xi = _mm256_set1_pd(work.X[i]), yi = _mm256_set1_pd(work.Y[i]), zi = _mm256_set1_pd(work.Z[i]);
  for (std::size_t j0 = i + 1; j0 < n; j0 += 4) {
    const int present = n - j0 >= 4 ? 15 : (1 << (n - j0)) - 1;
    const __m256d dx = _mm256_sub_pd(xi, _mm256_loadu_pd(&work.X[j0]));
    const __m256d dy = _mm256_sub_pd(yi, _mm256_loadu_pd(&work.Y[j0]));
    const __m256d dz = _mm256_sub_pd(zi, _mm256_loadu_pd(&work.Z[j0]));
    const __m256d q = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz));
    if (_mm256_movemask_pd(_mm256_cmp_pd(q, _mm256_setzero_pd(), _CMP_EQ_OQ)) & present) return false;
    const __m256d root = _mm256_sqrt_pd(q);
    __m128 r = _mm256_cvtpd_ps(_mm256_mul_pd(root, _mm256_set1_pd(1 - DistanceMargin)));
    const __m128 high = _mm256_cvtpd_ps(_mm256_mul_pd(root, _mm256_set1_pd(1 + DistanceMargin)));
    const int decided = _mm_movemask_ps(_mm_castsi128_ps(SameBits(r, high)));
    if ((decided & present) != present) {
      alignas(16) float lanes[4];
      _mm_store_ps(lanes, r);
      for (int lane = 0; lane < 4; ++lane)
        if ((present & ~decided) & (1 << lane)) lanes[lane] = ExtendedDistance(s[i], s[j0 + lane]);
      r = _mm_load_ps(lanes);
    }
    const __m256d rd = _mm256_cvtps_pd(r);
    const __m256d inverse = _mm256_div_pd(_mm256_set1_pd(1.0), _mm256_mul_pd(rd, _mm256_mul_pd(rd, rd)));
    _mm256_storeu_pd(&table[i * stride + j0], inverse);
    alignas(32) double values[4];
    _mm256_store_pd(values, inverse);
    for (int lane = 0; lane < 4 && j0 + lane < n; ++lane) table[(j0 + lane) * stride + i] = values[lane];
  }
  return true;
}

// One rounding step of a chain: c := single(U + c), with the lanes where that single is not
// decided cleared in `same`. The interval is s ± (2⁻⁵¹|s| + 16u|U|), with s = RN(U + c):
// both terms scale by powers of two, so the room is 2⁻⁵¹·RN(|s| + 4|U|) exactly as the sum
// of the two rounded products, and each end is one fused rounding of s ∓ that room. Where
// the ends agree, that single is the result, and the chain goes on from it.
SFERION_AVX2_INLINE void Accumulate(__m256d u, __m256d& c, __m128i& same) {
  static_assert(ContributionMargin == 4 * SumMargin);
  const __m256d sum = _mm256_add_pd(u, c);
  const __m256d room = _mm256_fmadd_pd(Abs(u), _mm256_set1_pd(4.0), Abs(sum));
  const __m128 low = _mm256_cvtpd_ps(_mm256_fnmadd_pd(room, _mm256_set1_pd(SumMargin), sum));
  const __m128 high = _mm256_cvtpd_ps(_mm256_fmadd_pd(room, _mm256_set1_pd(SumMargin), sum));
  same = _mm_and_si128(same, SameBits(low, high));
  c = _mm256_cvtps_pd(low);
}

// The three chains of a group of four bodies, and the lanes decided so far.
struct TChains {
  std::size_t First;  // the group's first body
  __m256d X, Y, Z;    // the group's positions
  __m256d Cx, Cy, Cz;
  __m128i Same;
};

SFERION_AVX2_INLINE void AddPartner(const TView& v, std::size_t p, TChains& g) {
  const __m256d pull = _mm256_mul_pd(_mm256_set1_pd(v.T[p]), _mm256_loadu_pd(&v.InverseCube[p * v.Stride + g.First]));
  Accumulate(_mm256_mul_pd(pull, _mm256_sub_pd(_mm256_set1_pd(v.X[p]), g.X)), g.Cx, g.Same);
  Accumulate(_mm256_mul_pd(pull, _mm256_sub_pd(_mm256_set1_pd(v.Y[p]), g.Y)), g.Cy, g.Same);
  Accumulate(_mm256_mul_pd(pull, _mm256_sub_pd(_mm256_set1_pd(v.Z[p]), g.Z)), g.Cz, g.Same);
}

// A partner that is one of the group's own bodies: that body's lane keeps its chain.
SFERION_AVX2_INLINE void AddOwnPartner(const TView& v, std::size_t p, TChains& g) {
  const TChains before = g;
  AddPartner(v, p, g);
  const __m256d own = LaneMask(1 << (p - g.First));
  const __m128i ownSingles = _mm_castps_si128(_mm256_cvtpd_ps(own));  // all ones in lane p, as singles
  g.Cx = _mm256_blendv_pd(g.Cx, before.Cx, own);
  g.Cy = _mm256_blendv_pd(g.Cy, before.Cy, own);
  g.Cz = _mm256_blendv_pd(g.Cz, before.Cz, own);
  g.Same = _mm_or_si128(_mm_andnot_si128(ownSingles, g.Same), _mm_and_si128(ownSingles, before.Same));
}

SFERION_AVX2 TChains Group(const TView& v, std::size_t first) {
  return {first,
          _mm256_loadu_pd(&v.X[first]),
          _mm256_loadu_pd(&v.Y[first]),
          _mm256_loadu_pd(&v.Z[first]),
          _mm256_setzero_pd(),
          _mm256_setzero_pd(),
          _mm256_setzero_pd(),
          _mm_set1_epi32(-1)};
}

SFERION_AVX2 void Finish(const TChains& g, const TAstrels& bodies, const T3DPoint* s, T3DPoint* acc) {
  alignas(32) double x[4], y[4], z[4];
  _mm256_store_pd(x, g.Cx);
  _mm256_store_pd(y, g.Cy);
  _mm256_store_pd(z, g.Cz);
  StoreGroupSums(bodies, s, acc, g.First, 4, _mm_movemask_ps(_mm_castsi128_ps(g.Same)), x, y, z);
}

// Two groups at a time: each chain waits on its own last rounding, so two groups' chains
// keep the processor busy where one would leave it waiting.
SFERION_AVX2 void SumWalk(const TWork& work, const TAstrels& bodies, const T3DPoint* s, T3DPoint* acc,
                          std::size_t first) {
  const std::size_t n = bodies.size();
  const TView v = ViewOf(work);
  TChains a = Group(v, first), b = Group(v, first + 4);
  const bool pair = first + 4 < n;
  for (std::size_t p = 0; p < n; ++p) {
    if (p - a.First < 4)
      AddOwnPartner(v, p, a);
    else
      AddPartner(v, p, a);
    if (!pair) continue;
    if (p - b.First < 4)
      AddOwnPartner(v, p, b);
    else
      AddPartner(v, p, b);
  }
  Finish(a, bodies, s, acc);
  if (pair) Finish(b, bodies, s, acc);
}

constexpr TFilteredKernel Avx2Kernel{.Lanes = 4, .GroupsAtOnce = 2, .FillPairRow = FillPairRow, .SumWalk = SumWalk};

}  // namespace

bool ProcessorRunsAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

bool AccumulateGravityAvx2(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  return RunFilteredPass(Avx2Kernel, bodies, positions, acc, 1);
}

bool AccumulateGravityAvx2OnTwoThreads(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  return RunFilteredPass(Avx2Kernel, bodies, positions, acc, 2);
}

}  // namespace sferion
