// Small helpers for building body sets in tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>

#include "model/bodies.h"
#include "model/body_name.h"
#include "model/extended_state.h"

namespace sferion {

inline TAstrel MakeBody(float m, T3DPoint p, T3DPoint v = {}, float r = 1) {
  TAstrel body;
  body.M = m;
  body.R = r;
  body.P = p;
  body.V = v;
  return body;
}

inline TAstrel NamedBody(const char* name, TColor color, float m, T3DPoint p, T3DPoint v = {}, float r = 1) {
  TAstrel body = MakeBody(m, p, v, r);
  body.Name = EncodeName(name);
  body.Color = color;
  return body;
}

// A planet and its moon, seen from 4e9 m up the z axis: each some 90 pixels from the view's
// centre, the planet red on the left, the moon green on the right.
inline TAstrels PlanetAndMoon() {
  return {NamedBody("Планета", 0x0000FF, 6e26f, {-4e8f, 0, 0}, {0, -3, 0}, 4e7f),
          NamedBody("Луна", 0x00FF00, 6e24f, {4e8f, 0, 0}, {0, 300, 0}, 4e7f)};
}

inline std::uint32_t Bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Whether two sets are the same to the last bit, their sizes included.
inline bool SameBits(const TAstrels& a, const TAstrels& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(TAstrel)) == 0;
}

// Whether two extended states hold the same values to the last bit. Only the ten bytes of
// each 80-bit value count: the padding that rounds it up to sixteen is never written.
inline bool SameBits(const TPhases& a, const TPhases& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    for (int c = 0; c < 3; ++c)
      if (std::memcmp(&a[k].P[c], &b[k].P[c], 10) != 0 || std::memcmp(&a[k].V[c], &b[k].V[c], 10) != 0) return false;
  return true;
}

// A cluster of stars with masses, places and speeds of the size the program deals in.
inline TAstrels RandomCluster(std::size_t n, std::uint32_t seed) {
  std::mt19937 engine(seed);
  auto uniform = [&](double low, double high) {
    return static_cast<float>(low + (high - low) * (engine() / 4294967296.0));
  };
  TAstrels bodies;
  for (std::size_t k = 0; k < n; ++k)
    bodies.push_back(MakeBody(uniform(1e28, 4e30), {uniform(-1e13, 1e13), uniform(-1e13, 1e13), uniform(-1e13, 1e13)},
                              {uniform(-3e4, 3e4), uniform(-3e4, 3e4), uniform(-3e4, 3e4)}, uniform(1e8, 1e10)));
  return bodies;
}

}  // namespace sferion
