/*
 * Turns a picked body's details into display rows, each pairing a value scaled to a unit chosen by
 * its size with the same value in SI units. InUnit does the scaling: FigureFormFor picks the form
 * from the scaled size, Figures writes it and WordAfterNumber inflects the unit's word. Exact
 * writes the SI text to nine significant digits. FormatLength, FormatSpeed, FormatPeriod and
 * FormatMass only choose the unit by thresholds, and DetailsRows calls them in the order the
 * window shows. The writers put a dash where a value is not finite once narrowed to double.
 */
#include "data/body_details_text.h"

#include <algorithm>
#include <cmath>

#include "data/readout_text.h"
#include "model/astronomical_units.h"

namespace sferion {

namespace {

// A year of 365.25 days in seconds; FormatPeriod divides by it beyond a thousand days.
constexpr long double Year = 365.25L * Day;
// Written in place of a value that is not finite, both as shown and in the SI text.
constexpr const char* NotANumber = "—";

std::string Figures(double value, const TFigureForm& form, const TNumberStyle& numbers) {
  // A zero in exponent form would read 0.000e+00 beside its neighbours' powers.
  if (form.Exponent && value == 0) return "0";
  // A component that rounds to zero is written 0, whatever its sign.
  return ReadableNumber(value, form.Exponent ? 'e' : 'f', form.Decimals, numbers);
}

// The unit in the form the number calls for ("1,76 года").
std::string InUnit(long double value, long double unit, const std::string& word, const TNumberStyle& numbers) {
  // The division is done in long double and only the quotient is narrowed, so a quotient beyond
  // double's range becomes infinite and is written as the dash.
  const double scaled = static_cast<double>(value / unit);
  if (!std::isfinite(scaled)) return NotANumber;
  // The form comes from the magnitude, so a negative value gets the same decimals as its positive.
  // The word is chosen from the written text, so it agrees with the digits actually shown, as
  // Year's three forms need.
  const std::string number = Figures(scaled, FigureFormFor(std::fabs(scaled)), numbers);
  return number + " " + std::string(WordAfterNumber(number, word, numbers));
}

// The unit word is appended as given, not inflected, since nine 'g' digits carry no fixed count to
// agree with.
std::string Exact(long double value, const std::string& unit, const TNumberStyle& numbers) {
  if (!std::isfinite(static_cast<double>(value))) return NotANumber;
  return ReadableNumber(static_cast<double>(value), 'g', 9, numbers) + " " + unit;
}

}  // namespace

// Four significant digits in fixed form: 1.76 gives floor(log10) 0 and 3 decimals; 123.4 gives 1;
// 12345 gives -1, clamped to 0; 0.00012 gives 7, clamped to 6. From LargestFixed on it switches to
// exponent form with 3 decimals.
TFigureForm FigureFormFor(double size) {
  if (!(size > 0) || !std::isfinite(size)) return {};
  if (size >= LargestFixed) return {true, 3};
  return {false, std::clamp(3 - static_cast<int>(std::floor(std::log10(size))), 0, 6)};
}

std::string FormatLength(long double metres, const TNumberStyle& numbers, const TDetailsWords& words) {
  // For example, 1e9 m is below a hundredth of an au, so it goes to km as 1e6, which reaches
  // LargestFixed and is written in exponent form. A not-a-number fails the comparison, falls to km
  // and comes back as the dash.
  if (std::fabs(metres) >= AstronomicalUnit / 100)
    return InUnit(metres, AstronomicalUnit, words.AstronomicalUnit, numbers);
  return InUnit(metres, 1000, words.Kilometre, numbers);
}

std::string FormatSpeed(long double metresPerSecond, const TNumberStyle& numbers, const TDetailsWords& words) {
  // 999 m/s stays in m/s with one decimal ("999.0"); 1500 m/s becomes 1.500 km/s.
  if (std::fabs(metresPerSecond) >= 1000) return InUnit(metresPerSecond, 1000, words.KilometrePerSecond, numbers);
  return InUnit(metresPerSecond, 1, words.MetrePerSecond, numbers);
}

std::string FormatPeriod(long double seconds, const TNumberStyle& numbers, const TDetailsWords& words) {
  // Two days (172800 s) is written as 2.000 days, and 1000 days as about 2.738 years. A
  // not-a-number fails both comparisons and ends in years as the dash.
  if (std::fabs(seconds) < Day) return InUnit(seconds, 3600, words.Hour, numbers);
  if (std::fabs(seconds) < 1000 * Day) return InUnit(seconds, Day, words.Day, numbers);
  return InUnit(seconds, Year, words.Year, numbers);
}

std::string FormatMass(long double kilograms, const TNumberStyle& numbers, const TDetailsWords& words) {
  // An infinite mass takes the first branch and is dashed inside InUnit. A not-a-number fails both
  // comparisons, so it needs its own check before kg. Zero is written "0" rather than in exponent
  // form.
  if (std::fabs(kilograms) >= SunMass / 100) return InUnit(kilograms, SunMass, words.SunMass, numbers);
  if (std::fabs(kilograms) >= EarthMass / 10000) return InUnit(kilograms, EarthMass, words.EarthMass, numbers);
  if (!std::isfinite(static_cast<double>(kilograms))) return NotANumber;
  return ReadableNumber(static_cast<double>(kilograms), kilograms == 0 ? 'f' : 'e', kilograms == 0 ? 0 : 3, numbers) +
         " " + words.Kilogram;
}

std::vector<TDetailsRow> DetailsRows(const TBodyDetails& details, const std::vector<std::string>& names,
                                     const TNumberStyle& numbers, const TDetailsWords& words) {
  // A body without a name in `names` is called by its index counted from 1.
  auto name = [&](std::size_t k) { return k < names.size() ? names[k] : std::to_string(k + 1); };
  const std::string& metre = words.Metre;
  const std::string& metrePerSecond = words.MetrePerSecond;
  std::vector<TDetailsRow> rows;
  rows.push_back({words.Mass, FormatMass(details.Mass, numbers, words), Exact(details.Mass, words.Kilogram, numbers)});
  rows.push_back({words.Radius, FormatLength(details.Radius, numbers, words), Exact(details.Radius, metre, numbers)});

  // The three components in the one unit their length calls for.
  const TVector3& p = details.InFrame.Position;
  const long double length = Magnitude(p);
  // One unit for all three components, chosen by the vector's length. For a position of (2e11,
  // 1e3, 0) m, the length is about 1.337 au, which gives 3 decimals for every component.
  const bool au = length >= AstronomicalUnit / 100;
  const long double unit = au ? AstronomicalUnit : 1000;
  const TFigureForm form = FigureFormFor(static_cast<double>(length / unit));
  std::string position = "(";
  std::string exact;
  const long double components[] = {p.X, p.Y, p.Z};
  for (int c = 0; c < 3; ++c) {
    // Each component uses the shared unit and form, so in that example y is 6.7e-9 au and shows as
    // 0.000 beside 1.337.
    const double scaled = static_cast<double>(components[c] / unit);
    position += (c ? "; " : "") + (std::isfinite(scaled) ? Figures(scaled, form, numbers) : NotANumber);
    exact += (c ? "; " : "") + (std::isfinite(static_cast<double>(components[c]))
                                    ? ReadableNumber(static_cast<double>(components[c]), 'g', 9, numbers)
                                    : std::string(NotANumber));
  }
  rows.push_back(
      {words.Position, position + ") " + (au ? words.AstronomicalUnit : words.Kilometre), "(" + exact + ") " + metre});
  const long double speed = Magnitude(details.InFrame.Velocity);
  rows.push_back({words.Speed, FormatSpeed(speed, numbers, words), Exact(speed, metrePerSecond, numbers)});

  // Without a primary there is no distance, speed or orbit to show, only a "none" row.
  if (!details.Primary) {
    rows.push_back({words.Primary, words.None, {}});
  } else {
    const std::string primary = name(*details.Primary);
    // An unbound primary is still named, wrapped in the Unbound text.
    rows.push_back({words.Primary, details.Bound ? primary : Fill(words.Unbound, {primary}), {}});
    const long double distance = Magnitude(details.FromPrimary.Position);
    const long double relativeSpeed = Magnitude(details.FromPrimary.Velocity);
    rows.push_back({words.FromPrimary, FormatLength(distance, numbers, words), Exact(distance, metre, numbers)});
    rows.push_back({words.SpeedFromPrimary, FormatSpeed(relativeSpeed, numbers, words),
                    Exact(relativeSpeed, metrePerSecond, numbers)});
    const TOrbitalElements& elements = details.Orbit.Elements;
    // The eccentricity is written once, with four decimals below LargestFixed, in exponent form at
    // or above it and as the dash when not finite, and it is used in both branches below.
    const double e = static_cast<double>(elements.Eccentricity);
    // Four decimals, as an eccentricity near 1 wants; an exponent where a far flight makes it huge.
    const std::string eccentricity = !std::isfinite(e)   ? NotANumber
                                     : e >= LargestFixed ? Figures(e, FigureFormFor(e), numbers)
                                                         : ReadableNumber(e, 'f', 4, numbers);
    // A closed orbit shows a, e, i and the period; an open one only says so and gives e.
    if (details.Closed) {
      rows.push_back({words.SemiMajorAxis, FormatLength(elements.SemiMajorAxis, numbers, words),
                      Exact(elements.SemiMajorAxis, metre, numbers)});
      rows.push_back({words.Eccentricity, eccentricity, ReadableNumber(e, 'g', 9, numbers)});
      // The inclination is converted from radians to degrees with the long double pi, and shown
      // with two decimals.
      const double degrees = static_cast<double>(elements.Inclination * 180 / PiL);
      rows.push_back({words.Inclination,
                      std::isfinite(degrees) ? ReadableNumber(degrees, 'f', 2, numbers) + "°" : NotANumber,
                      std::isfinite(degrees) ? ReadableNumber(degrees, 'g', 9, numbers) + "°" : NotANumber});
      rows.push_back({words.Period, FormatPeriod(details.Orbit.Period, numbers, words),
                      Exact(details.Orbit.Period, words.Second, numbers)});
    } else {
      rows.push_back({words.Orbit, words.NotClosed, {}});
      rows.push_back({words.Eccentricity, eccentricity, ReadableNumber(e, 'g', 9, numbers)});
    }
  }
  // The distance is written with FormatLength and then set into NearestAt after the name.
  if (details.Nearest)
    rows.push_back(
        {words.Nearest,
         Fill(words.NearestAt, {name(*details.Nearest), FormatLength(details.NearestDistance, numbers, words)}),
         Exact(details.NearestDistance, metre, numbers)});
  else
    rows.push_back({words.Nearest, words.None, {}});
  return rows;
}

}  // namespace sferion
