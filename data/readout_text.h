// The texts of the readout over the view: time, steps, conservation, and what stopped a run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/run.h"

namespace sferion {

// Three significant digits in the largest unit that keeps the number at 1 or more:
// "45,0 с", "3,20 мин", "1,50 ч", "12,3 сут", "1,52 лет" (a year of 365.25 days).
std::string FormatDuration(long double seconds, std::string_view separator);

// A relative change: "+1,23e-08", "-4,00e-12", "0"; "—" when it is not a number.
std::string FormatRelativeChange(long double change, std::string_view separator);

struct TReadout {
  long double Time = 0;  // s since the commit
  unsigned long long Steps = 0;
  float Dt = 0;  // s
  int StepsPerRepaint = 1;
  double StepsPerSecond = 0;
  long double EnergyChange = 0;    // ΔE/E₀
  long double MomentumChange = 0;  // |Δp| / Σ m|v₀|
  bool Running = false;
};

std::vector<std::string> ReadoutLines(const TReadout& readout, std::string_view separator);

// Why the run stopped, naming the bodies: «…» and «…», or one body when only one is concerned.
std::string MeetingText(const TMeeting& meeting, const std::string& first, const std::string& second);

}  // namespace sferion
