#include "data/readout_text.h"

#include <cmath>
#include <cstdio>

namespace sferion {

namespace {

std::string WithSeparator(std::string text, std::string_view separator) {
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, separator);
  return text;
}

std::string Printed(const char* format, double value, std::string_view separator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return WithSeparator(buffer, separator);
}

// Three significant digits, trailing zeros kept: 45.0, 3.20, 123, 1.23e+04.
std::string ThreeDigits(double value, std::string_view separator) {
  if (value >= 1000 || value < 1) return Printed("%.2e", value, separator);
  return Printed(value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value, separator);
}

}  // namespace

std::string FormatDuration(long double seconds, std::string_view separator) {
  struct Unit {
    double Seconds;
    const char* Name;
  };
  static constexpr Unit Units[] = {{365.25 * 86400, "лет"}, {86400, "сут"}, {3600, "ч"}, {60, "мин"}};
  const double value = static_cast<double>(seconds);
  if (!std::isfinite(value)) return "—";
  for (const Unit& unit : Units)
    if (std::fabs(value) >= unit.Seconds) return ThreeDigits(value / unit.Seconds, separator) + " " + unit.Name;
  return (value == 0 ? std::string("0") : ThreeDigits(value, separator)) + " с";
}

std::string FormatRelativeChange(long double change, std::string_view separator) {
  const double value = static_cast<double>(change);
  if (std::isnan(value)) return "—";
  if (value == 0) return "0";
  return Printed("%+.2e", value, separator);
}

std::vector<std::string> ReadoutLines(const TReadout& readout, std::string_view separator) {
  const std::string dt = Printed("%g", readout.Dt, separator);
  std::string steps =
      "Шагов: " + std::to_string(readout.Steps) + " по " + dt + " с, ×" + std::to_string(readout.StepsPerRepaint);
  steps += readout.Running ? ", " + Printed("%.0f", readout.StepsPerSecond, separator) + " шаг/с" : ", пауза";
  return {
      "Время: " + FormatDuration(readout.Time, separator),
      steps,
      "ΔE/E₀: " + FormatRelativeChange(readout.EnergyChange, separator) +
          "   Δp: " + FormatRelativeChange(readout.MomentumChange, separator),
  };
}

std::string MeetingText(const TMeeting& meeting, const std::string& first, const std::string& second) {
  const std::string what = meeting.First == meeting.Second ? "Положение тела «" + first + "» перестало быть числом"
                                                           : "Тела «" + first + "» и «" + second + "» встретились";
  return what + " на шаге " + std::to_string(meeting.Step) + ": движение остановлено (Home — к началу)";
}

}  // namespace sferion
