// The integration step transcribed as plainly as it is defined, with no work shared
// between components or passes. The tests hold the fast step to it bit for bit, and the
// benchmarks measure the fast step against it.
#pragma once

#include <cmath>
#include <vector>

#include "model/advance_bodies.h"

namespace sferion {

// Takes one step of dt. It predicts each body's place from the starting pull, takes the pull again
// at the predicted places, then moves places and speeds by the mean of the two pulls. Every sum is
// formed in long double and rounded to float at each point shown.
inline void ReferenceAdvanceBodies(TAstrels& bodies, float dt) {
  using E = long double;
  constexpr float T3DPoint::*components[] = {&T3DPoint::X, &T3DPoint::Y, &T3DPoint::Z};
  const std::size_t n = bodies.size();
  // The vectors start zeroed, as pass needs, since it only adds into its output.
  std::vector<T3DPoint> a(n), q(n), b(n);

  // Visits each pair once, with i ascending and then j, adding j's pull into c[i] and i's into
  // c[j]. Both use one cube of the rounded distance.
  auto pass = [&](const std::vector<T3DPoint>& s, std::vector<T3DPoint>& c) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) {
        const E squared = ((E(s[i].X) - s[j].X) * (E(s[i].X) - s[j].X) + (E(s[i].Y) - s[j].Y) * (E(s[i].Y) - s[j].Y)) +
                          (E(s[i].Z) - s[j].Z) * (E(s[i].Z) - s[j].Z);
        const float r = static_cast<float>(std::sqrt(squared));
        const E cube = E(r) * (E(r) * E(r));
        for (auto component : components) {
          c[i].*component = static_cast<float>(((GravitationalConstant * bodies[j].M) / cube) *
                                                   (E(s[j].*component) - s[i].*component) +
                                               c[i].*component);
          c[j].*component = static_cast<float>(((GravitationalConstant * bodies[i].M) / cube) *
                                                   (E(s[i].*component) - s[j].*component) +
                                               c[j].*component);
        }
      }
    }
  };

  std::vector<T3DPoint> p(n);
  for (std::size_t k = 0; k < n; ++k) p[k] = bodies[k].P;
  pass(p, a);
  // q is the predicted place P + V·dt + a·dt²/2.
  for (std::size_t k = 0; k < n; ++k)
    for (auto component : components)
      q[k].*component = static_cast<float>(((E(dt) * dt) * a[k].*component) / 2 +
                                           ((E(bodies[k].V.*component) * dt) + bodies[k].P.*component));
  pass(q, b);
  for (std::size_t k = 0; k < n; ++k) {
    // The mean overwrites a, so the updates below use it and not the starting pull.
    for (auto component : components) a[k].*component = static_cast<float>((E(a[k].*component) + b[k].*component) / 2);
    for (auto component : components)
      bodies[k].P.*component = static_cast<float>(((E(dt) * dt) * a[k].*component) / 2 +
                                                  ((E(bodies[k].V.*component) * dt) + bodies[k].P.*component));
    // Speeds change only after places, so the place update above uses the speed from the start of
    // the step.
    for (auto component : components)
      bodies[k].V.*component = static_cast<float>((E(a[k].*component) * dt) + bodies[k].V.*component);
  }
}

}  // namespace sferion
