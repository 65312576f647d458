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

std::string Fill(const std::string& pattern, const std::vector<std::string>& arguments) {
  std::string filled;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char next = at + 1 < pattern.size() ? pattern[at + 1] : 0;
    const std::size_t k = static_cast<std::size_t>(next - '1');
    if (pattern[at] == '%' && next >= '1' && next <= '9' && k < arguments.size()) {
      filled += arguments[k];
      ++at;
    } else {
      filled += pattern[at];
    }
  }
  return filled;
}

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
  steps += ", " + (readout.Running     ? Fill(words.Rate, {Printed("%.0f", readout.StepsPerSecond, separator)})
                   : readout.Resumable ? words.PausedResumable
                                       : words.Paused);
  if (readout.HighAccuracy)
    steps += ", " + Fill(words.HighAccuracy, {Printed("%.0f", readout.InternalStepsPerSecond, separator)});
  else if (readout.Extended)
    steps += ", " + words.Extended;
  return {
      Fill(words.Time, {FormatDuration(readout.Time, separator, words)}),
      steps,
      "ΔE/E₀: " + FormatRelativeChange(readout.EnergyChange, separator) +
          "   Δp: " + FormatRelativeChange(readout.MomentumChange, separator),
  };
}

std::vector<TAlert> WatchAlerts(const TEnergyAlarm& energy, const std::vector<std::size_t>& coarse,
                                const std::vector<std::string>& names, std::string_view separator,
                                const TReadoutWords& words) {
  auto name = [&](std::size_t k) { return k < names.size() ? names[k] : std::to_string(k + 1); };
  const std::string& remedy = coarse.empty() ? words.SmallerStep : words.ExtendedOrLonger;
  std::vector<TAlert> alerts;
  if (energy.Level != TAlarm::Calm) {
    const bool red = energy.Level == TAlarm::Red;
    alerts.push_back(
        {energy.Level, Fill(red ? words.EnergyRed : words.EnergyAmber,
                            {red ? "1e-2" : "1e-4", FormatDuration(energy.Since, separator, words),
                             name(energy.Pass.First), name(energy.Pass.Second),
                             Printed("%.2e", static_cast<double>(energy.Pass.Distance), separator), remedy})});
  }
  if (!coarse.empty()) {
    // A few names say which; a crowd is counted.
    constexpr std::size_t Named = 3;
    std::string bodies;
    for (std::size_t k = 0; k < coarse.size() && k < Named; ++k)
      bodies += (k ? ", " : "") + Fill(words.Quoted, {name(coarse[k])});
    if (coarse.size() > Named) bodies += " " + Fill(words.MoreBodies, {std::to_string(coarse.size() - Named)});
    alerts.push_back({TAlarm::Amber, Fill(words.Coarse, {bodies, words.ExtendedOrLonger})});
  }
  return alerts;
}

std::string MeetingText(const TMeeting& meeting, const std::string& first, const std::string& second,
                        const TReadoutWords& words) {
  return Fill(meeting.First == meeting.Second ? words.Broke : words.Met, {first, second, std::to_string(meeting.Step)});
}

}  // namespace sferion
