// The extended state's double pass with AVX2, four bodies to a vector.
#include <immintrin.h>

#include <cstddef>

#include "model/extended_gravity.h"

// Everything from here on may use AVX2; it runs only where ProcessorRunsAvx2 says so. What
// was included above keeps the baseline instructions. No fused operation is written, and
// -ffp-contract=off keeps the compiler from fusing any.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "model/extended_kernel.h"

namespace sferion::extended {

namespace {

struct TAvx2Lanes {
  static constexpr std::size_t Width = 4;
  using Doubles = __m256d;

  static Doubles Load(const double* p) { return _mm256_loadu_pd(p); }
  static void Store(double* p, Doubles v) { _mm256_storeu_pd(p, v); }
  static Doubles Broadcast(double x) { return _mm256_set1_pd(x); }
  static Doubles Zero() { return _mm256_setzero_pd(); }
  static Doubles Add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
  static Doubles Sub(Doubles a, Doubles b) { return _mm256_sub_pd(a, b); }
  static Doubles Mul(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
  static Doubles Div(Doubles a, Doubles b) { return _mm256_div_pd(a, b); }
  static Doubles Sqrt(Doubles a) { return _mm256_sqrt_pd(a); }
  // The smaller of two; for two numbers neither of which is NaN, as std::min.
  static Doubles Min(Doubles a, Doubles b) { return _mm256_min_pd(a, b); }
  static Doubles KeepLane(Doubles after, Doubles before, std::size_t lane) {
    const __m256i own = _mm256_cmpeq_epi64(_mm256_set_epi64x(3, 2, 1, 0), _mm256_set1_epi64x(lane));
    return _mm256_blendv_pd(after, before, _mm256_castsi256_pd(own));
  }
};

}  // namespace

bool PassAvx2(const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads) {
  return RunDoublePass(TDoublePass<TAvx2Lanes>::Kernel, bodies, at, acc, threads);
}

}  // namespace sferion::extended

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
