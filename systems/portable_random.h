// Random draws that give the same system for a seed on every machine: std::mt19937_64 is one
// sequence everywhere, but the standard distributions and cbrt, sin and cos differ between
// libraries. Only the raw bits, +, −, ×, ÷ and square roots are used here.
#pragma once

#include <cstdint>
#include <random>

#include "model/orbit.h"

namespace sferion {

class TPortableRandom {
 public:
  explicit TPortableRandom(std::uint64_t seed) : engine_(seed) {}

  // In [0, 1): the top 53 bits of a draw.
  double Uniform();
  // In (0, 1): the same with half a step added, never 0 nor 1.
  double OpenUniform();
  // In [low, high).
  double Uniform(double low, double high) { return low + (high - low) * Uniform(); }
  // A unit vector uniform in direction: a point uniform in the ball, drawn from the cube
  // around it, pushed out to the sphere.
  TVector3 Direction();
  // The same in the plane z = 0.
  TVector3 DirectionInPlane();

 private:
  std::mt19937_64 engine_;
};

// x^(1/3) for x ≥ 0, by a fixed number of Halley's iterations.
double CubeRoot(double x);

}  // namespace sferion
