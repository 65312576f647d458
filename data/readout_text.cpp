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

// `pattern` with %1, %2 and %3 replaced by the arguments.
std::string Fill(std::string pattern, const std::vector<std::string>& arguments) {
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string mark = "%" + std::to_string(k + 1);
    const std::size_t at = pattern.find(mark);
    if (at != std::string::npos) pattern.replace(at, mark.size(), arguments[k]);
  }
  return pattern;
}

}  // namespace

std::string FormatDuration(long double seconds, std::string_view separator, const TReadoutWords& words) {
  static constexpr double UnitSeconds[] = {1, 60, 3600, 86400, 365.25 * 86400};
  const double value = static_cast<double>(seconds);
  if (!std::isfinite(value)) return "—";
  for (int unit = 4; unit > 0; --unit)
    if (std::fabs(value) >= UnitSeconds[unit])
      return ThreeDigits(value / UnitSeconds[unit], separator) + " " + words.Units[unit];
  return (value == 0 ? std::string("0") : ThreeDigits(value, separator)) + " " + words.Units[0];
}

std::string FormatRelativeChange(long double change, std::string_view separator) {
  const double value = static_cast<double>(change);
  if (std::isnan(value)) return "—";
  if (value == 0) return "0";
  return Printed("%+.2e", value, separator);
}

std::vector<std::string> ReadoutLines(const TReadout& readout, std::string_view separator) {
  const TReadoutWords& words = readout.Words;
  std::string steps = Fill(words.Steps, {std::to_string(readout.Steps), Printed("%g", readout.Dt, separator),
                                         std::to_string(readout.StepsPerRepaint)});
  steps +=
      ", " + (readout.Running ? Fill(words.Rate, {Printed("%.0f", readout.StepsPerSecond, separator)}) : words.Paused);
  return {
      Fill(words.Time, {FormatDuration(readout.Time, separator, words)}),
      steps,
      "ΔE/E₀: " + FormatRelativeChange(readout.EnergyChange, separator) +
          "   Δp: " + FormatRelativeChange(readout.MomentumChange, separator),
  };
}

std::string MeetingText(const TMeeting& meeting, const std::string& first, const std::string& second,
                        const TReadoutWords& words) {
  return Fill(meeting.First == meeting.Second ? words.Broke : words.Met, {first, second, std::to_string(meeting.Step)});
}

}  // namespace sferion
