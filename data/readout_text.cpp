/*
 * Builds the texts of the readout and its warnings from numbers and the caller's word templates.
 * Values are written with ReadableNumber in the given style, each unit takes the form
 * WordAfterNumber chooses for the number as written, and Fill puts the pieces into the
 * TReadoutWords templates. ReadoutLines gives three lines: the time, the steps with their rate and
 * precision, and the conservation errors. WatchAlerts gives the energy and drift warnings, and
 * MeetingText gives the message for why a run stopped.
 */
#include "data/readout_text.h"

#include <algorithm>
#include <cmath>

namespace sferion {

namespace {

// Three significant digits, trailing zeros kept: 45.0, 3.20, 123, 1.23e+04.
std::string ThreeDigits(double value, const TNumberStyle& numbers) {
  // Zero, negative values and values of 1000 or more go to exponent form: 0.5 reads "5.00e-01" in
  // English.
  if (value >= 1000 || value < 1) return ReadableNumber(value, 'e', 2, numbers);
  return ReadableNumber(value, 'f', value >= 100 ? 0 : value >= 10 ? 1 : 2, numbers);
}

// A number and its unit, the unit in the form the number calls for.
std::string WithUnit(const std::string& number, const std::string& unit, const TNumberStyle& numbers) {
  return number + " " + std::string(WordAfterNumber(number, unit, numbers));
}

}  // namespace

std::string Fill(const std::string& pattern, const std::vector<std::string>& arguments) {
  std::string filled;
  // One pass: an inserted argument is never scanned again. A %N past the arguments, or a %
  // followed by anything other than 1–9, is copied literally, so "%1 и %2" with {"a%2", "b"} gives
  // "a%2 и b".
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

std::string FormatDuration(long double seconds, const TNumberStyle& numbers, const TReadoutWords& words) {
  // Units run from seconds to a Julian year; the loop picks the largest unit that the magnitude
  // reaches. Example: 5400 s ≥ 3600 gives 1.5 ч, written "1.50 ч".
  static constexpr double UnitSeconds[] = {1, 60, 3600, 86400, 365.25 * 86400};
  const double value = static_cast<double>(seconds);
  if (!std::isfinite(value)) return "—";
  for (int unit = 4; unit > 0; --unit)
    if (std::fabs(value) >= UnitSeconds[unit])
      return WithUnit(ThreeDigits(value / UnitSeconds[unit], numbers), words.Units[unit], numbers);
  // Below a second; zero is written "0" rather than in exponent form.
  return WithUnit(value == 0 ? std::string("0") : ThreeDigits(value, numbers), words.Units[0], numbers);
}

std::string FormatLength(long double metres, const TNumberStyle& numbers, const TReadoutWords& words) {
  static constexpr double UnitMetres[] = {1, 1e3, 1e6, 1e9, 1e12};
  double value = static_cast<double>(metres);
  if (!std::isfinite(value)) return "—";
  // Rounded before the unit is chosen, so that 999 700 m reads "1,0 тыс. км", not "1000 км".
  if (value > 0) {
    // Rounds to two significant digits. Example: 999 700 m gives a scale of 1e4, round(99.97) ×
    // 1e4 = 1e6 m, so unit 2 and "1.0".
    const double scale = std::pow(10.0, std::floor(std::log10(value)) - 1);
    value = std::round(value / scale) * scale;
  }
  int unit = 0;
  while (unit < 4 && value >= UnitMetres[unit + 1]) ++unit;
  const double inUnit = value / UnitMetres[unit];
  // Values of 10 or more in a unit take no decimals and those of 1 or more take one; below 1,
  // which includes lengths under a metre and negative lengths, two significant digits are kept.
  const std::string number = inUnit >= 10  ? ReadableNumber(inUnit, 'f', 0, numbers)
                             : inUnit >= 1 ? ReadableNumber(inUnit, 'f', 1, numbers)
                                           : ReadableNumber(inUnit, 'g', 2, numbers);
  return WithUnit(number, words.Lengths[unit], numbers);
}

std::string FormatRelativeChange(long double change, const TNumberStyle& numbers) {
  const double value = static_cast<double>(change);
  if (std::isnan(value)) return "—";
  // Zero has no sign; a positive change gets an explicit "+", while ReadableNumber writes the
  // minus.
  if (value == 0) return "0";
  return (value > 0 ? "+" : "") + ReadableNumber(value, 'e', 2, numbers);
}

std::vector<std::string> ReadoutLines(const TReadout& readout, const TNumberStyle& numbers) {
  const TReadoutWords& words = readout.Words;
  std::string steps =
      Fill(words.Steps, {ReadableNumber(readout.Steps, numbers), ReadableNumber(readout.Dt, 'g', 6, numbers),
                         ReadableNumber(readout.StepsPerRepaint, numbers)});
  // While running the rate is shown; when paused, a pause that Space can resume is named as such.
  steps += ", " + (readout.Running     ? Fill(words.Rate, {ReadableNumber(readout.StepsPerSecond, 'f', 0, numbers)})
                   : readout.Resumable ? words.PausedResumable
                                       : words.Paused);
  // High accuracy is shown in place of the extended-precision word, never beside it.
  if (readout.HighAccuracy)
    steps += ", " + Fill(words.HighAccuracy, {ReadableNumber(readout.InternalStepsPerSecond, 'f', 0, numbers)});
  else if (readout.Extended)
    steps += ", " + words.Extended;
  return {
      Fill(words.Time, {FormatDuration(readout.Time, numbers, words)}),
      steps,
      "ΔE/E₀: " + FormatRelativeChange(readout.EnergyChange, numbers) +
          "   Δp: " + FormatRelativeChange(readout.MomentumChange, numbers),
  };
}

std::vector<TAlert> WatchAlerts(const TEnergyAlarm& energy, const std::vector<TDrift>& drifted,
                                const std::vector<std::string>& names, const TNumberStyle& numbers,
                                const TReadoutWords& words, std::size_t named) {
  // A body without a name is called by its one-based index.
  auto name = [&](std::size_t k) { return k < names.size() ? names[k] : std::to_string(k + 1); };
  // While some body has drifted, the energy's remedy is the precision rather than a smaller step.
  const std::string& remedy = drifted.empty() ? words.SmallerStep : words.ExtendedOrLonger;
  std::vector<TAlert> alerts;
  if (energy.Level != TAlarm::Calm) {
    const bool red = energy.Level == TAlarm::Red;
    alerts.push_back({energy.Level, Fill(red ? words.EnergyRed : words.EnergyAmber,
                                         {red ? "1e-2" : "1e-4", FormatDuration(energy.Since, numbers, words),
                                          name(energy.Pass.First), name(energy.Pass.Second),
                                          ReadableNumber(energy.Pass.Distance, 'e', 2, numbers), remedy})});
  }
  // The bodies of one level, worst first as they come: a few named with their drifts say
  // which, the worst always among them; a crowd behind them is counted.
  auto driftLine = [&](TAlarm level, const std::string& pattern) {
    std::string bodies;
    std::size_t listed = 0, more = 0;
    for (const TDrift& drift : drifted) {
      if (drift.Level != level) continue;
      // A `named` of 0 still lists one body. With named = 3 and five red bodies, three are listed
      // and the rest read "и ещё 2".
      if (listed == std::max<std::size_t>(named, 1)) {
        ++more;
        continue;
      }
      bodies +=
          (listed++ ? ", " : "") + Fill(words.Drifted, {name(drift.Body), FormatLength(drift.Drift, numbers, words)});
    }
    // A level without bodies adds no line; the red line is built before the amber one.
    if (listed == 0) return;
    if (more) bodies += " " + Fill(words.MoreBodies, {ReadableNumber(more, numbers)});
    alerts.push_back({level, Fill(pattern, {bodies, words.ExtendedPrecision})});
  };
  driftLine(TAlarm::Red, words.DriftLost);
  driftLine(TAlarm::Amber, words.Drift);
  // Loudest first; of equal levels the energy first.
  std::stable_sort(alerts.begin(), alerts.end(), [](const TAlert& a, const TAlert& b) {
    // Levels are ordered by TAlarm's underlying values, highest first.
    return static_cast<int>(a.Level) > static_cast<int>(b.Level);
  });
  return alerts;
}

std::string MeetingText(const TMeeting& meeting, const std::string& first, const std::string& second,
                        const TNumberStyle& numbers, const TReadoutWords& words) {
  const std::string step = ReadableNumber(meeting.Step, numbers);
  switch (meeting.Cause) {
    case TStopCause::Overflow:
      // An overflow names a single body, so %2 is left empty.
      return Fill(words.Overflow, {first, {}, step});
    case TStopCause::NotANumber:
      // The quantity indexes the three Quantities words.
      return Fill(words.NotANumber, {first, words.Quantities[static_cast<std::size_t>(meeting.Quantity)], step});
    case TStopCause::Met:
      break;
  }
  // A meeting, and any cause that the switch does not list, reads as two bodies that met.
  return Fill(words.Met, {first, second, step});
}

}  // namespace sferion
