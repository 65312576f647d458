// Whether a run still means something: its energy error against two thresholds, with the
// close pass that took it there, and the bodies that single precision's roundings have moved.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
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

// How far single precision's roundings have moved a body, against its distance to its
// primary (body_details.h: the nearest body at least as heavy that it is bound to, else the
// heaviest): from a part in 10⁴ its orbit is visibly not the scheme's, from a tenth the body
// is somewhere else altogether.
inline constexpr long double AmberDrift = 1e-4L;
inline constexpr long double RedDrift = 1e-1L;

struct TDrift {
  std::size_t Body = 0;
  long double Drift = 0;     // m: the body's place in the records from its place without roundings
  long double Distance = 0;  // m: to its primary, as the records place them
  TAlarm Level = TAlarm::Amber;
  // Drift over distance; a body at its primary's very place has drifted by every share there is.
  long double Share() const {
    return Distance > 0 ? Drift / Distance : Drift > 0 ? std::numeric_limits<long double>::infinity() : 0;
  }
};

// The bodies whose drift (one a body, in metres, as TRun::Drifts gives them) reaches
// AmberDrift of their distance to their primary, worst share first, the earlier body of
// equal shares first. Bodies whose places are not numbers, or that have no primary, are
// left out.
std::vector<TDrift> DriftedBodies(const TAstrels& bodies, const std::vector<long double>& drifts);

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
