// The extended state's double pass over plain arrays, at widths 4 and 8: the same kernel,
// for a processor without AVX2, and for the tests, where width 8 stands in for AVX-512 on a
// processor that has none. Each operation is the lane's own IEEE operation, rounded to
// nearest, unfused: the same bits as the hardware's.
#include <array>
#include <cmath>
#include <cstddef>

#include "model/extended_kernel.h"

namespace sferion::extended {

namespace {

template <std::size_t W>
struct TPortableLanes {
  static constexpr std::size_t Width = W;
  using Doubles = std::array<double, W>;

  template <class F>
  static Doubles Each(F f) {
    Doubles r;
    for (std::size_t k = 0; k < W; ++k) r[k] = f(k);
    return r;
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
  static Doubles Add(const Doubles& a, const Doubles& b) {
    return Each([&](std::size_t k) { return a[k] + b[k]; });
  }
  static Doubles Sub(const Doubles& a, const Doubles& b) {
    return Each([&](std::size_t k) { return a[k] - b[k]; });
  }
  static Doubles Mul(const Doubles& a, const Doubles& b) {
    return Each([&](std::size_t k) { return a[k] * b[k]; });
  }
  static Doubles Div(const Doubles& a, const Doubles& b) {
    return Each([&](std::size_t k) { return a[k] / b[k]; });
  }
  static Doubles Sqrt(const Doubles& a) {
    return Each([&](std::size_t k) { return std::sqrt(a[k]); });
  }
  // As the hardware's minimum: the second operand unless the first is smaller.
  static Doubles Min(const Doubles& a, const Doubles& b) {
    return Each([&](std::size_t k) { return a[k] < b[k] ? a[k] : b[k]; });
  }
  static Doubles KeepLane(Doubles after, const Doubles& before, std::size_t lane) {
    after[lane] = before[lane];
    return after;
  }
};

}  // namespace

bool PassPortable4(const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads) {
  return RunDoublePass(TDoublePass<TPortableLanes<4>>::Kernel, bodies, at, acc, threads);
}

bool PassPortable8(const TAstrels& bodies, const TVector3* at, TVector3* acc, int threads) {
  return RunDoublePass(TDoublePass<TPortableLanes<8>>::Kernel, bodies, at, acc, threads);
}

}  // namespace sferion::extended
