// Small helpers for building body sets in tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>

#include "model/bodies.h"

namespace sferion {

inline TAstrel MakeBody(float m, T3DPoint p, T3DPoint v = {}, float r = 1) {
  TAstrel body;
  body.M = m;
  body.R = r;
  body.P = p;
  body.V = v;
  return body;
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
