// The filtered acceleration pass in AVX-512 double precision (F and VL), eight bodies to a
// vector: the lane type of model/gravity_kernel.h with AVX-512's deciding rule (a rounding
// direction per instruction, so an interval's ends are rounded outward).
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

// Everything from here on may use AVX-512; it runs only where ProcessorRunsAvx512 says so.
// What was included above keeps the baseline instructions.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "model/gravity_kernel.h"

namespace sferion {

namespace {

using namespace filtered;

struct TAvx512Lanes {
  static constexpr std::size_t Width = 8;
  static constexpr unsigned AllBits = 0xFF;
  using Doubles = __m512d;
  using Singles = __m256;
  using Mask = __mmask8;

  // An immediate operand: unoptimised builds pass it to the instruction as written.
  template <TRounding R>
  static constexpr int Direction =
      (R == TRounding::Down ? _MM_FROUND_TO_NEG_INF : _MM_FROUND_TO_POS_INF) | _MM_FROUND_NO_EXC;

  static Doubles Load(const double* p) { return _mm512_loadu_pd(p); }
  static void Store(double* p, Doubles v) { _mm512_storeu_pd(p, v); }
  static Doubles Broadcast(double x) { return _mm512_set1_pd(x); }
  static Doubles Zero() { return _mm512_setzero_pd(); }
  static Doubles Add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
  static Doubles Sub(Doubles a, Doubles b) { return _mm512_sub_pd(a, b); }
  static Doubles Mul(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
  static Doubles Div(Doubles a, Doubles b) { return _mm512_div_pd(a, b); }
  static Doubles Sqrt(Doubles a) { return _mm512_sqrt_pd(a); }
  static Doubles Abs(Doubles v) { return _mm512_abs_pd(v); }
  template <TRounding R>
  static Doubles Mul(Doubles a, Doubles b) {
    if constexpr (R == TRounding::Nearest)
      return _mm512_mul_pd(a, b);
    else
      return _mm512_mul_round_pd(a, b, Direction<R>);
  }
  template <TRounding R>
  static Doubles Add(Doubles a, Doubles b) {
    if constexpr (R == TRounding::Nearest)
      return _mm512_add_pd(a, b);
    else
      return _mm512_add_round_pd(a, b, Direction<R>);
  }
  template <TRounding R>
  static Doubles Fma(Doubles a, Doubles b, Doubles c) {
    if constexpr (R == TRounding::Nearest)
      return _mm512_fmadd_pd(a, b, c);
    else
      return _mm512_fmadd_round_pd(a, b, c, Direction<R>);
  }
  template <TRounding R>
  static Doubles Fnma(Doubles a, Doubles b, Doubles c) {
    if constexpr (R == TRounding::Nearest)
      return _mm512_fnmadd_pd(a, b, c);
    else
      return _mm512_fnmadd_round_pd(a, b, c, Direction<R>);
  }

  static Singles ToSingles(Doubles v) { return _mm512_cvtpd_ps(v); }
  static Doubles Widen(Singles v) { return _mm512_cvtps_pd(v); }
  static Singles LoadSingles(const float* p) { return _mm256_loadu_ps(p); }
  static void StoreSingles(float* p, Singles v) { _mm256_storeu_ps(p, v); }

  static Mask Same(Singles a, Singles b) {
    return _mm256_cmpeq_epi32_mask(_mm256_castps_si256(a), _mm256_castps_si256(b));
  }
  static Mask AllLanes() { return 0xFF; }
  static Mask And(Mask a, Mask b) { return a & b; }
  static unsigned Bits(Mask m) { return m; }
  static unsigned ZeroBits(Doubles v) { return _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_EQ_OQ); }
  static Doubles KeepLane(Doubles after, Doubles before, std::size_t lane) {
    return _mm512_mask_mov_pd(after, static_cast<__mmask8>(1u << lane), before);
  }
  static Mask KeepLane(Mask after, Mask before, std::size_t lane) {
    const Mask own = static_cast<Mask>(1u << lane);
    return static_cast<Mask>((after & ~own) | (before & own));
  }
};

using TAvx512Pass = TFilteredPass<TAvx512Lanes, TDirectedDeciding<TAvx512Lanes>>;

}  // namespace

bool AccumulateGravityAvx512(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc, int threads) {
  return RunFilteredPass(TAvx512Pass::Kernel, bodies, positions, acc, threads);
}

}  // namespace sferion

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC diagnostic pop
#pragma GCC pop_options
#endif

namespace sferion {

bool ProcessorRunsAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}

}  // namespace sferion
