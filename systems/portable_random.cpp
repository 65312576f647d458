#include "systems/portable_random.h"

#include <cmath>

namespace sferion {

namespace {

constexpr double Step = 1.0 / 9007199254740992.0;  // 2⁻⁵³

}  // namespace

double TPortableRandom::Uniform() { return static_cast<double>(engine_() >> 11) * Step; }

double TPortableRandom::OpenUniform() { return (static_cast<double>(engine_() >> 11) + 0.5) * Step; }

TVector3 TPortableRandom::Direction() {
  for (;;) {
    const double x = Uniform(-1, 1), y = Uniform(-1, 1), z = Uniform(-1, 1);
    const double square = x * x + y * y + z * z;
    // Near the centre the direction would carry the rounding of a tiny length.
    if (square > 1 || square < 1e-6) continue;
    const double length = std::sqrt(square);
    return {x / length, y / length, z / length};
  }
}

TVector3 TPortableRandom::DirectionInPlane() {
  for (;;) {
    const double x = Uniform(-1, 1), y = Uniform(-1, 1);
    const double square = x * x + y * y;
    if (square > 1 || square < 1e-6) continue;
    const double length = std::sqrt(square);
    return {x / length, y / length, 0};
  }
}

double CubeRoot(double x) {
  if (!(x > 0) || !std::isfinite(x)) return x;
  // x = m·2^(3k + r) with m·2^r in [0.5, 4), whose cube root lies within 0.4 of 1.2. Halley's
  // iteration triples the digits each time: six take any start there to the last place,
  // and a fixed count gives the same bits everywhere.
  int exponent = 0;
  const double m = std::frexp(x, &exponent);
  int k = exponent / 3, r = exponent % 3;
  if (r < 0) {
    r += 3;
    --k;
  }
  const double reduced = std::ldexp(m, r);
  double y = 1.2;
  for (int i = 0; i < 6; ++i) {
    const double cube = y * y * y;
    // y (c + 2x) / (2c + x) written as a correction, which rounds to less near the root.
    y -= y * (cube - reduced) / (2 * cube + reduced);
  }
  return std::ldexp(y, k);
}

}  // namespace sferion
