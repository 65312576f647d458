// The texts of the readout over the view: time, steps, conservation, and what stopped a run.
// The words come from the caller, in the language of the interface; Russian by default.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/readable_number.h"
#include "model/run.h"
#include "model/run_watch.h"

namespace sferion {

// Templates with %1, %2, %3 in the order their comments give.
struct TReadoutWords {
  std::string Time = "Время: %1";                // duration
  std::string Steps = "Шагов: %1 по %2 с, ×%3";  // steps, Δt, steps per repaint
  std::string Rate = "%1 шаг/с";                 // steps per second
  std::string Paused = "пауза";
  std::string PausedResumable = "пауза — Пробел продолжит";  // paused where Space sets the run going
  // Each in the forms the number before it chooses from (readable_number.h: WordAfterNumber).
  std::array<std::string, 5> Units = {"с", "мин", "ч", "сут", "год|года|лет"};
  std::string Met = "Тела «%1» и «%2» встретились на шаге %3: движение остановлено (Home — к началу)";
  // A body that a step carried beyond single precision's range; the step.
  std::string Overflow =
      "Тело «%1» ушло за пределы одинарной точности (3,4E+038 м) на шаге %3: движение остановлено (Home — к началу)";
  // A value of a body that was not a finite number when the set was committed: the body, and
  // which value (Quantities, by TBrokenValue).
  std::string NotANumber = "%2 тела «%1» в исходных данных — не число: движение остановлено";
  std::array<std::string, 3> Quantities = {"Положение", "Скорость", "Масса"};
  std::string Extended = "расширенная точность";  // after the rate, while the state is kept so
  // After the rate while the Gauss–Radau method runs, instead of the precision: its own steps per second.
  std::string HighAccuracy = "высокая точность, %1 внутр. шаг/с";
  // Threshold, time it was passed, the closest pair then and their distance, the remedy.
  std::string EnergyAmber = "|ΔE/E₀| > %1 с t = %2, сближение «%3» и «%4» до %5 м: %6";
  std::string EnergyRed = "|ΔE/E₀| > %1 с t = %2, сближение «%3» и «%4» до %5 м: результат ненадёжен, %6";
  // The bodies that single precision's roundings have moved, each with how far, and the
  // remedy; past a tenth of a body's distance to its primary the place is lost.
  std::string Drift = "Округление до одинарной точности: %1; %2";
  std::string DriftLost = "Округление до одинарной точности, положение потеряно: %1; %2";
  std::string Drifted = "«%1» ≈ %2";  // a body's name and its drift, in a list
  std::string MoreBodies = "и ещё %1";
  std::string SmallerStep = "уменьшите шаг";
  std::string ExtendedOrLonger = "включите расширенную точность (E) или увеличьте шаг";
  std::string ExtendedPrecision = "включите расширенную точность (E)";
  std::array<std::string, 5> Lengths = {"м", "км", "тыс. км", "млн км", "млрд км"};
};

// Three significant digits in the largest unit that keeps the number at 1 or more:
// `pattern` with %1 … %9 replaced by the arguments, in one pass: a body's name that holds
// "%2" is written as it stands.
std::string Fill(const std::string& pattern, const std::vector<std::string>& arguments);

// Three significant digits in the largest unit that keeps the number at 1 or more:
// "45,0 с", "3,20 мин", "1,50 ч", "12,3 сут", "1,52 года" (a year of 365.25 days).
std::string FormatDuration(long double seconds, const TNumberStyle& numbers, const TReadoutWords& words = {});

// Two significant digits in the largest of m, km, thousand, million and billion km that keeps
// the number at 1 or more: "450 м", "3,9 км", "39 тыс. км", "3,9 млн км"; "0,012 м" below a
// metre, "—" when it is not a number.
std::string FormatLength(long double metres, const TNumberStyle& numbers, const TReadoutWords& words = {});

// A relative change: "+1,23e-08", "-4,00e-12", "0"; "—" when it is not a number.
std::string FormatRelativeChange(long double change, const TNumberStyle& numbers);

struct TReadout {
  long double Time = 0;  // s since the commit
  unsigned long long Steps = 0;
  float Dt = 0;  // s
  int StepsPerRepaint = 1;
  double StepsPerSecond = 0;
  long double EnergyChange = 0;    // ΔE/E₀
  long double MomentumChange = 0;  // |Δp| / Σ m|v₀|
  bool Running = false;
  // Paused with a step length chosen and nothing that holds the run: Space sets it going, and
  // the pause says so (a commit leaves the run so, however it stood before).
  bool Resumable = false;
  bool Extended = false;              // the state is kept in extended precision
  bool HighAccuracy = false;          // the run advances by the Gauss–Radau method
  double InternalStepsPerSecond = 0;  // the method's own steps
  TReadoutWords Words;
};

std::vector<std::string> ReadoutLines(const TReadout& readout, const TNumberStyle& numbers);

// A warning of the readout, and how loud it is.
struct TAlert {
  TAlarm Level = TAlarm::Amber;
  std::string Text;
};

// What the watch has to say, loudest first: the energy error past a threshold, with the
// pass near which it got there and a remedy, and the bodies that single precision's roundings
// have moved (DriftedBodies, worst first): those whose place is lost in a red line, the rest
// in an amber one, each line naming its first few with their drifts and counting the others.
// The remedy for the energy is the precision while some body has drifted, else a smaller step.
// The readout names NamedInALine bodies a line; a report that has room names them all.
inline constexpr std::size_t NamedInALine = 3;
std::vector<TAlert> WatchAlerts(const TEnergyAlarm& energy, const std::vector<TDrift>& drifted,
                                const std::vector<std::string>& names, const TNumberStyle& numbers,
                                const TReadoutWords& words = {}, std::size_t named = NamedInALine);

// Why the run stopped, naming the bodies: the pair that met, the body that overflowed, or the
// body with a value that was not a number from the start.
std::string MeetingText(const TMeeting& meeting, const std::string& first, const std::string& second,
                        const TNumberStyle& numbers, const TReadoutWords& words = {});

}  // namespace sferion
