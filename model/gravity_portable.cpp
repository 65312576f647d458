// The filtered pass over plain arrays: the kernel of model/gravity_kernel.h at widths 4, 8
// and 16 with either hardware rule, on any processor. It is slow, and there to be checked: the
// AVX-512 rule at width 16 and the weakened filters run here where the processor has no
// AVX-512.
//
// A rounding direction is set in the SSE control register around each operation that needs
// one, and the file is built with -frounding-math so that the compiler keeps every operation
// where it is written and folds nothing in round to nearest. The register, not fesetround:
// fesetround sets the x87 direction too, which the extended fallback takes from the caller.
// Fused operations are std::fma, rounded once, as the hardware's.
#include <immintrin.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "model/gravity_kernel.h"

namespace sferion {

namespace {

using namespace filtered;

// Directed: the rule's directions as written. Otherwise every operation rounds to nearest,
// the weakened filter a test must catch.
template <std::size_t W, bool Directed>
struct TPortableLanes {
  static constexpr std::size_t Width = W;
  static constexpr unsigned AllBits = (1u << W) - 1;
  using Doubles = std::array<double, W>;
  using Singles = std::array<float, W>;
  using Mask = unsigned;

  template <class F>
  static Doubles Each(F f) {
    Doubles r;
    for (std::size_t k = 0; k < W; ++k) r[k] = f(k);
    return r;
  }

  // Runs f with the SSE rounding of R, the guard's round to nearest restored afterwards. The
  // barriers keep every load before the switch and every store after it in place; f works
  // through memory only, so nothing of it moves out.
  template <TRounding R, class F>
  __attribute__((noinline)) static void Rounded(F f) {
    if constexpr (R == TRounding::Nearest || !Directed) {
      f();
    } else {
      const unsigned saved = _mm_getcsr();
      asm volatile("" ::: "memory");
      _mm_setcsr((saved & ~0x6000u) | (R == TRounding::Down ? 0x2000u : 0x4000u));
      asm volatile("" ::: "memory");
      f();
      asm volatile("" ::: "memory");
      _mm_setcsr(saved);
      asm volatile("" ::: "memory");
    }
  }

  static Doubles Load(const double* p) {
    return Each([p](std::size_t k) { return p[k]; });
  }
  static void Store(double* p, const Doubles& v) {
    for (std::size_t k = 0; k < W; ++k) p[k] = v[k];
  }
  static Doubles Broadcast(double x) {
    return Each([x](std::size_t) { return x; });
  }
  static Doubles Zero() { return Broadcast(0.0); }
  static Doubles Add(const Doubles& a, const Doubles& b) { return Add<TRounding::Nearest>(a, b); }
  static Doubles Sub(const Doubles& a, const Doubles& b) {
    return Each([&](std::size_t k) { return a[k] - b[k]; });
  }
  static Doubles Mul(const Doubles& a, const Doubles& b) { return Mul<TRounding::Nearest>(a, b); }
  static Doubles Div(const Doubles& a, const Doubles& b) {
    return Each([&](std::size_t k) { return a[k] / b[k]; });
  }
  static Doubles Sqrt(const Doubles& a) {
    return Each([&](std::size_t k) { return std::sqrt(a[k]); });
  }
  static Doubles Abs(const Doubles& a) {
    return Each([&](std::size_t k) { return std::fabs(a[k]); });
  }
  template <TRounding R>
  static Doubles Mul(const Doubles& a, const Doubles& b) {
    Doubles r;
    Rounded<R>([&] {
      for (std::size_t k = 0; k < W; ++k) r[k] = a[k] * b[k];
    });
    return r;
  }
  template <TRounding R>
  static Doubles Add(const Doubles& a, const Doubles& b) {
    Doubles r;
    Rounded<R>([&] {
      for (std::size_t k = 0; k < W; ++k) r[k] = a[k] + b[k];
    });
    return r;
  }
  template <TRounding R>
  static Doubles Fma(const Doubles& a, const Doubles& b, const Doubles& c) {
    Doubles r;
    Rounded<R>([&] {
      for (std::size_t k = 0; k < W; ++k) r[k] = std::fma(a[k], b[k], c[k]);
    });
    return r;
  }
  template <TRounding R>
  static Doubles Fnma(const Doubles& a, const Doubles& b, const Doubles& c) {
    Doubles r;
    Rounded<R>([&] {
      for (std::size_t k = 0; k < W; ++k) r[k] = std::fma(-a[k], b[k], c[k]);
    });
    return r;
  }

  static Singles ToSingles(const Doubles& v) {
    Singles r;
    for (std::size_t k = 0; k < W; ++k) r[k] = static_cast<float>(v[k]);
    return r;
  }
  static Doubles Widen(const Singles& v) {
    return Each([&](std::size_t k) { return double{v[k]}; });
  }
  static Singles LoadSingles(const float* p) {
    Singles r;
    for (std::size_t k = 0; k < W; ++k) r[k] = p[k];
    return r;
  }
  static void StoreSingles(float* p, const Singles& v) {
    for (std::size_t k = 0; k < W; ++k) p[k] = v[k];
  }

  static Mask Same(const Singles& a, const Singles& b) {
    Mask m = 0;
    for (std::size_t k = 0; k < W; ++k)
      if (std::bit_cast<std::uint32_t>(a[k]) == std::bit_cast<std::uint32_t>(b[k])) m |= 1u << k;
    return m;
  }
  static Mask AllLanes() { return AllBits; }
  static Mask And(Mask a, Mask b) { return a & b; }
  static unsigned Bits(Mask m) { return m; }
  static unsigned ZeroBits(const Doubles& v) {
    unsigned m = 0;
    for (std::size_t k = 0; k < W; ++k)
      if (v[k] == 0) m |= 1u << k;
    return m;
  }
  static Doubles KeepLane(Doubles after, const Doubles& before, std::size_t lane) {
    after[lane] = before[lane];
    return after;
  }
  static Mask KeepLane(Mask after, Mask before, std::size_t lane) {
    const Mask own = 1u << lane;
    return (after & ~own) | (before & own);
  }
};

template <class L, class D>
bool Pass(const TAstrels& bodies, const T3DPoint* positions, T3DPoint* acc) {
  return RunFilteredPass(TFilteredPass<L, D>::Kernel, bodies, positions, acc, 1);
}

template <class L, class D>
unsigned DecideSums(const double* u, float* c) {
  const TSseGuard guard;
  typename L::Doubles chain = L::Widen(L::LoadSingles(c));
  typename L::Mask same = L::AllLanes();
  D::Accumulate(L::Load(u), chain, same);
  L::StoreSingles(c, L::ToSingles(chain));
  return L::Bits(same);
}

template <std::size_t W, bool Directed, bool Weak = false, bool DirectedRounds = Directed>
constexpr TPortablePass Portable(std::string_view name) {
  using L = TPortableLanes<W, DirectedRounds>;
  using M = std::conditional_t<Weak, TNoMargins, TProvedMargins>;
  using D = std::conditional_t<Directed, TDirectedDeciding<L, M>, TNearestDeciding<L, M>>;
  return {name, W, Directed, Weak || DirectedRounds != Directed, Pass<L, D>, DecideSums<L, D>};
}

constexpr TPortablePass Passes[] = {
    Portable<4, false>("nearest4"),
    Portable<8, false>("nearest8"),
    Portable<16, false>("nearest16"),
    Portable<4, true>("directed4"),
    Portable<8, true>("directed8"),
    Portable<16, true>("directed16"),
    // Weakened, each in one way: what the tests must find wrong.
    Portable<4, false, true>("nearest4 without margins"),
    Portable<16, true, true>("directed16 without margins"),
    Portable<16, true, false, false>("directed16 rounding to nearest"),
};

}  // namespace

std::span<const TPortablePass> PortablePasses() { return Passes; }

}  // namespace sferion
