// The extended state's double pass with AVX-512, eight bodies to a vector.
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

#include "model/extended_gravity.h"

// Everything from here on may use AVX-512; it runs only where ProcessorRunsAvx512 says so.
// What was included above keeps the baseline instructions.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "model/extended_kernel.h"

namespace sferion::extended {

namespace {

struct TAvx512Lanes {
  static constexpr std::size_t Width = 8;
  using Doubles = __m512d;

  static Doubles Load(const double* p) { return _mm512_loadu_pd(p); }
  static void Store(double* p, Doubles v) { _mm512_storeu_pd(p, v); }
  static Doubles Broadcast(double x) { return _mm512_set1_pd(x); }
  static Doubles Zero() { return _mm512_setzero_pd(); }
  static Doubles Add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
  static Doubles Sub(Doubles a, Doubles b) { return _mm512_sub_pd(a, b); }
  static Doubles Mul(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
  static Doubles Div(Doubles a, Doubles b) { return _mm512_div_pd(a, b); }
  static Doubles Sqrt(Doubles a) { return _mm512_sqrt_pd(a); }
  // The smaller of two; for two numbers neither of which is NaN, as std::min.
  static Doubles Min(Doubles a, Doubles b) { return _mm512_min_pd(a, b); }
  static Doubles KeepLane(Doubles after, Doubles before, std::size_t lane) {
    return _mm512_mask_blend_pd(static_cast<__mmask8>(1u << lane), after, before);
  }
};

}  // namespace

bool PassAvx512(const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads) {
  return RunDoublePass(TDoublePass<TAvx512Lanes>::Kernel, bodies, at, acc, threads);
}

}  // namespace sferion::extended

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif
