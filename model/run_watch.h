// Whether a run still means something: its energy error against two thresholds, with the
// close pass that took it there, and the bodies whose motion single precision coarsens.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "model/bodies.h"
#include "model/conservation.h"

namespace sferion {

enum class TAlarm { Calm, Amber, Red };

// |ΔE/E₀| past which the readout warns. For a bound orbit the semi-major axis goes as 1/E,
// so 1e-4 is an orbit wrong in size and period by about a part in 10⁴: sound for a picture,
// no longer for a measurement. Past 1e-2 orbits are a percent off and the run tells little
// about the system it started from.
inline constexpr long double AmberEnergyError = 1e-4L;
inline constexpr long double RedEnergyError = 1e-2L;

TAlarm AlarmOf(long double energyError);  // Calm for a ratio that is no number

// The closest two bodies at one look, as the records place them.
struct TPass {
  std::size_t First = 0, Second = 0;
  long double Distance = 0;  // m
};

// The error's level now and, for each level reached and still held, the time of the look
// at which it was first reached and the closest pass near then.
struct TEnergyAlarm {
  TAlarm Level = TAlarm::Calm;
  long double Error = 0;  // |ΔE/E₀| at the last look
  long double Since = 0;  // s since the commit
  TPass Pass;
};

// A single coordinate moves only when its change in a step exceeds half a unit in its last
// place. A body whose step is shorter than this many units of its largest coordinate moves
// by a coarse grid: an eighth of each step or more is rounding.
inline constexpr int CoarseUnits = 4;

// The bodies that move, and move by less than CoarseUnits units in the last place of their
// largest coordinate in a step of dt, in the order of the set. A body's motion is taken
// about the nearest other body at least as heavy (the heaviest bodies: about none).
std::vector<std::size_t> CoarsenedBodies(const TAstrels& bodies, float dt);

class TRunWatch {
 public:
  // A run started afresh: nothing reached yet.
  void Start();
  // The run at `time`, measured as `now` against `atStart`.
  void Look(const TAstrels& bodies, const Conservation& atStart, const Conservation& now, long double time);
  const TEnergyAlarm& Energy() const { return shown_; }

 private:
  std::array<std::optional<TEnergyAlarm>, 3> reached_;  // by level
  std::optional<TPass> lastPass_;
  TEnergyAlarm shown_;
};

}  // namespace sferion
