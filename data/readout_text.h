// The texts of the readout over the view: time, steps, conservation, and what stopped a run.
// The words come from the caller, in the language of the interface; Russian by default.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/run.h"

namespace sferion {

// Templates with %1, %2, %3 in the order their comments give.
struct TReadoutWords {
  std::string Time = "Время: %1";                // duration
  std::string Steps = "Шагов: %1 по %2 с, ×%3";  // steps, Δt, steps per repaint
  std::string Rate = "%1 шаг/с";                 // steps per second
  std::string Paused = "пауза";
  std::array<std::string, 5> Units = {"с", "мин", "ч", "сут", "лет"};
  std::string Met = "Тела «%1» и «%2» встретились на шаге %3: движение остановлено (Home — к началу)";
  std::string Broke = "Положение тела «%1» перестало быть числом на шаге %3: движение остановлено (Home — к началу)";
};

// Three significant digits in the largest unit that keeps the number at 1 or more:
// "45,0 с", "3,20 мин", "1,50 ч", "12,3 сут", "1,52 лет" (a year of 365.25 days).
std::string FormatDuration(long double seconds, std::string_view separator, const TReadoutWords& words = {});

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
  TReadoutWords Words;
};

std::vector<std::string> ReadoutLines(const TReadout& readout, std::string_view separator);

// Why the run stopped, naming the bodies: the pair that met, or the one body concerned.
std::string MeetingText(const TMeeting& meeting, const std::string& first, const std::string& second,
                        const TReadoutWords& words = {});

}  // namespace sferion
