// The state of a session in a form that compares bit for bit: for the tests that put a
// session back after a detour through the run.
#pragma once

#include <string>
#include <vector>

#include "session/session.h"

namespace sferion {

// Everything of a session that a later step, sample, trail point or readout depends on, in
// a form that compares bit for bit.
inline std::string StateOf(const TSession& session) {
  std::string state;
  auto add = [&](const void* bytes, std::size_t size) { state.append(static_cast<const char*>(bytes), size); };
  for (const TAstrel& body : session.Bodies()) {
    add(&body.P, sizeof body.P);
    add(&body.V, sizeof body.V);
  }
  // The extended state, its 80 bits only: the rest of a long double's storage is padding.
  if (const TPhases* phases = session.Run().Phases())
    for (const TPhase& phase : *phases)
      for (int k = 0; k < 3; ++k) {
        add(&phase.P[k], 10);
        add(&phase.V[k], 10);
      }
  const unsigned long long steps = session.Run().Steps();
  const long double time = session.Run().Time();
  add(&steps, sizeof steps);
  add(&time, 10);
  for (const TSample& sample : session.Series().Samples()) add(&sample, sizeof sample);
  std::vector<T3DPoint> points;
  for (std::size_t k = 0; k < session.Trails().Bodies(); ++k) {
    session.Trails().PointsOf(k, points);
    for (const T3DPoint& point : points) add(&point, sizeof point);
    state += '|';
  }
  const TObserver observer = session.Observer();
  add(&observer, sizeof observer);
  state += std::to_string(int(session.Frame().Of)) + ' ' + std::to_string(session.Frame().Body) + ' ' +
           std::to_string(session.Selected().value_or(99)) + ' ' + std::to_string(session.Slider()) + ' ' +
           std::to_string(session.Running()) + ' ' + std::to_string(session.StepsPerRepaint()) + ' ' +
           std::to_string(session.TrailsOn()) + ' ' + std::to_string(int(session.Precision())) + ' ' +
           std::to_string(int(session.Method())) + ' ' + std::to_string(session.Trails().Length());
  return state;
}

}  // namespace sferion
