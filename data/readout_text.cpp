#include "data/readout_text.h"

#include <algorithm>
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

std::string FormatLength(long double metres, std::string_view separator, const TReadoutWords& words) {
  static constexpr double UnitMetres[] = {1, 1e3, 1e6, 1e9, 1e12};
  double value = static_cast<double>(metres);
  if (!std::isfinite(value)) return "—";
  // Rounded before the unit is chosen, so that 999 700 m reads "1,0 тыс. км", not "1000 км".
  if (value > 0) {
    const double scale = std::pow(10.0, std::floor(std::log10(value)) - 1);
    value = std::round(value / scale) * scale;
  }
  int unit = 0;
  while (unit < 4 && value >= UnitMetres[unit + 1]) ++unit;
  const double inUnit = value / UnitMetres[unit];
  return Printed(inUnit >= 10 ? "%.0f" : inUnit >= 1 ? "%.1f" : "%.2g", inUnit, separator) + " " + words.Lengths[unit];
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

std::vector<TAlert> WatchAlerts(const TEnergyAlarm& energy, const std::vector<TDrift>& drifted,
                                const std::vector<std::string>& names, std::string_view separator,
                                const TReadoutWords& words, std::size_t named) {
  auto name = [&](std::size_t k) { return k < names.size() ? names[k] : std::to_string(k + 1); };
  const std::string& remedy = drifted.empty() ? words.SmallerStep : words.ExtendedOrLonger;
  std::vector<TAlert> alerts;
  if (energy.Level != TAlarm::Calm) {
    const bool red = energy.Level == TAlarm::Red;
    alerts.push_back(
        {energy.Level, Fill(red ? words.EnergyRed : words.EnergyAmber,
                            {red ? "1e-2" : "1e-4", FormatDuration(energy.Since, separator, words),
                             name(energy.Pass.First), name(energy.Pass.Second),
                             Printed("%.2e", static_cast<double>(energy.Pass.Distance), separator), remedy})});
  }
  // The bodies of one level, worst first as they come: a few named with their drifts say
  // which, the worst always among them; a crowd behind them is counted.
  auto driftLine = [&](TAlarm level, const std::string& pattern) {
    std::string bodies;
    std::size_t listed = 0, more = 0;
    for (const TDrift& drift : drifted) {
      if (drift.Level != level) continue;
      if (listed == std::max<std::size_t>(named, 1)) {
        ++more;
        continue;
      }
      bodies +=
          (listed++ ? ", " : "") + Fill(words.Drifted, {name(drift.Body), FormatLength(drift.Drift, separator, words)});
    }
    if (listed == 0) return;
    if (more) bodies += " " + Fill(words.MoreBodies, {std::to_string(more)});
    alerts.push_back({level, Fill(pattern, {bodies, words.ExtendedPrecision})});
  };
  driftLine(TAlarm::Red, words.DriftLost);
  driftLine(TAlarm::Amber, words.Drift);
  // Loudest first; of equal levels the energy first.
  std::stable_sort(alerts.begin(), alerts.end(), [](const TAlert& a, const TAlert& b) {
    return static_cast<int>(a.Level) > static_cast<int>(b.Level);
  });
  return alerts;
}

std::string MeetingText(const TMeeting& meeting, const std::string& first, const std::string& second,
                        const TReadoutWords& words) {
  const std::string step = std::to_string(meeting.Step);
  switch (meeting.Cause) {
    case TStopCause::Overflow:
      return Fill(words.Overflow, {first, {}, step});
    case TStopCause::NotANumber:
      return Fill(words.NotANumber, {first, words.Quantities[static_cast<std::size_t>(meeting.Quantity)], step});
    case TStopCause::Met:
      break;
  }
  return Fill(words.Met, {first, second, step});
}

}  // namespace sferion
