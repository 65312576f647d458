// The filtered acceleration pass in AVX2 double precision, four bodies to a vector: the lane
// type of model/gravity_kernel.h with AVX2's deciding rule (round to nearest only, so each
// interval also covers the roundings of its own ends).
#include <immintrin.h>

#include <cstddef>

#include "model/gravity_filtered.h"

// Everything from here on may use AVX2 and FMA; it runs only where ProcessorRunsAvx2 says so.
// What was included above keeps the baseline instructions: the standard library's inline
// functions must not come out in AVX2 for the whole program.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#include "model/gravity_kernel.h"

namespace sferion {

namespace {

using namespace filtered;

struct TAvx2Lanes {
  static constexpr std::size_t Width = 4;
  static constexpr unsigned AllBits = 15;
  using Doubles = __m256d;
  using Singles = __m128;
  using Mask = __m128i;  // all ones in a lane's single where it is set

  static Doubles Load(const double* p) { return _mm256_loadu_pd(p); }
  static void Store(double* p, Doubles v) { _mm256_storeu_pd(p, v); }
  static Doubles Broadcast(double x) { return _mm256_set1_pd(x); }
  static Doubles Zero() { return _mm256_setzero_pd(); }
  static Doubles Add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
  static Doubles Sub(Doubles a, Doubles b) { return _mm256_sub_pd(a, b); }
  static Doubles Mul(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
  static Doubles Div(Doubles a, Doubles b) { return _mm256_div_pd(a, b); }
  static Doubles Sqrt(Doubles a) { return _mm256_sqrt_pd(a); }
  static Doubles Abs(Doubles v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
  // AVX2 rounds to nearest only.
  template <TRounding R>
  static Doubles Fma(Doubles a, Doubles b, Doubles c) {
    static_assert(R == TRounding::Nearest);
    return _mm256_fmadd_pd(a, b, c);
  }
  template <TRounding R>
  static Doubles Fnma(Doubles a, Doubles b, Doubles c) {
    static_assert(R == TRounding::Nearest);
    return _mm256_fnmadd_pd(a, b, c);
  }

  static Singles ToSingles(Doubles v) { return _mm256_cvtpd_ps(v); }
  static Doubles Widen(Singles v) { return _mm256_cvtps_pd(v); }
  static Singles LoadSingles(const float* p) { return _mm_loadu_ps(p); }
  static void StoreSingles(float* p, Singles v) { _mm_storeu_ps(p, v); }

  static Mask Same(Singles a, Singles b) { return _mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b)); }
  static Mask AllLanes() { return _mm_set1_epi32(-1); }
  static Mask And(Mask a, Mask b) { return _mm_and_si128(a, b); }
  static unsigned Bits(Mask m) { return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(m))); }
  static unsigned ZeroBits(Doubles v) {
    return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_EQ_OQ)));
  }
  static Doubles KeepLane(Doubles after, Doubles before, std::size_t lane) {
    const __m256i own = _mm256_cmpeq_epi64(_mm256_set_epi64x(3, 2, 1, 0), _mm256_set1_epi64x(lane));
    return _mm256_blendv_pd(after, before, _mm256_castsi256_pd(own));
  }
  static Mask KeepLane(Mask after, Mask before, std::size_t lane) {
    const __m128i own = _mm_cmpeq_epi32(_mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(static_cast<int>(lane)));
    return _mm_or_si128(_mm_andnot_si128(own, after), _mm_and_si128(own, before));
  }
};

using TAvx2Pass = TFilteredPass<TAvx2Lanes, TNearestDeciding<TAvx2Lanes>>;

}  // namespace

bool AccumulateGravityAvx2(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc, int threads) {
  return RunFilteredPass(TAvx2Pass::Kernel, bodies, positions, acc, threads);
}

}  // namespace sferion

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace sferion {

bool ProcessorRunsAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

}  // namespace sferion
