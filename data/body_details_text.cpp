#include "data/body_details_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/readout_text.h"
#include "model/astronomical_units.h"

namespace sferion {

namespace {

constexpr long double Year = 365.25L * Day;
constexpr const char* NotANumber = "—";

std::string Printed(const char* format, double value, std::string_view separator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  std::string text = buffer;
  if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
  return text;
}

std::string Figures(double value, const TFigureForm& form, std::string_view separator) {
  // A zero in exponent form would read 0.000e+00 beside its neighbours' powers.
  if (form.Exponent && value == 0) return "0";
  char format[16];
  std::snprintf(format, sizeof format, form.Exponent ? "%%.%de" : "%%.%df", form.Decimals);
  std::string text = Printed(format, value, separator);
  // A component that rounds to zero is written 0, whatever its sign.
  if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string InUnit(long double value, long double unit, const std::string& word, std::string_view separator) {
  const double scaled = static_cast<double>(value / unit);
  if (!std::isfinite(scaled)) return NotANumber;
  return Figures(scaled, FigureFormFor(std::fabs(scaled)), separator) + " " + word;
}

std::string Exact(long double value, const std::string& unit, std::string_view separator) {
  if (!std::isfinite(static_cast<double>(value))) return NotANumber;
  return Printed("%.9g", static_cast<double>(value), separator) + " " + unit;
}

}  // namespace

TFigureForm FigureFormFor(double size) {
  if (!(size > 0) || !std::isfinite(size)) return {};
  if (size >= LargestFixed) return {true, 3};
  return {false, std::clamp(3 - static_cast<int>(std::floor(std::log10(size))), 0, 6)};
}

std::string FormatLength(long double metres, std::string_view separator, const TDetailsWords& words) {
  if (std::fabs(metres) >= AstronomicalUnit / 100)
    return InUnit(metres, AstronomicalUnit, words.AstronomicalUnit, separator);
  return InUnit(metres, 1000, words.Kilometre, separator);
}

std::string FormatSpeed(long double metresPerSecond, std::string_view separator, const TDetailsWords& words) {
  if (std::fabs(metresPerSecond) >= 1000) return InUnit(metresPerSecond, 1000, words.KilometrePerSecond, separator);
  return InUnit(metresPerSecond, 1, words.MetrePerSecond, separator);
}

std::string FormatPeriod(long double seconds, std::string_view separator, const TDetailsWords& words) {
  if (std::fabs(seconds) < Day) return InUnit(seconds, 3600, words.Hour, separator);
  if (std::fabs(seconds) < 1000 * Day) return InUnit(seconds, Day, words.Day, separator);
  return InUnit(seconds, Year, words.Year, separator);
}

std::string FormatMass(long double kilograms, std::string_view separator, const TDetailsWords& words) {
  if (std::fabs(kilograms) >= SunMass / 100) return InUnit(kilograms, SunMass, words.SunMass, separator);
  if (std::fabs(kilograms) >= EarthMass / 10000) return InUnit(kilograms, EarthMass, words.EarthMass, separator);
  if (!std::isfinite(static_cast<double>(kilograms))) return NotANumber;
  return Printed(kilograms == 0 ? "%.0f" : "%.3e", static_cast<double>(kilograms), separator) + " " + words.Kilogram;
}

std::vector<TDetailsRow> DetailsRows(const TBodyDetails& details, const std::vector<std::string>& names,
                                     std::string_view separator, const TDetailsWords& words) {
  auto name = [&](std::size_t k) { return k < names.size() ? names[k] : std::to_string(k + 1); };
  const std::string& metre = words.Metre;
  const std::string& metrePerSecond = words.MetrePerSecond;
  std::vector<TDetailsRow> rows;
  rows.push_back(
      {words.Mass, FormatMass(details.Mass, separator, words), Exact(details.Mass, words.Kilogram, separator)});
  rows.push_back(
      {words.Radius, FormatLength(details.Radius, separator, words), Exact(details.Radius, metre, separator)});

  // The three components in the one unit their length calls for.
  const TVector3& p = details.InFrame.Position;
  const long double length = Magnitude(p);
  const bool au = length >= AstronomicalUnit / 100;
  const long double unit = au ? AstronomicalUnit : 1000;
  const TFigureForm form = FigureFormFor(static_cast<double>(length / unit));
  std::string position = "(";
  std::string exact;
  const long double components[] = {p.X, p.Y, p.Z};
  for (int c = 0; c < 3; ++c) {
    const double scaled = static_cast<double>(components[c] / unit);
    position += (c ? "; " : "") + (std::isfinite(scaled) ? Figures(scaled, form, separator) : NotANumber);
    exact += (c ? "; " : "") + (std::isfinite(static_cast<double>(components[c]))
                                    ? Printed("%.9g", static_cast<double>(components[c]), separator)
                                    : std::string(NotANumber));
  }
  rows.push_back(
      {words.Position, position + ") " + (au ? words.AstronomicalUnit : words.Kilometre), "(" + exact + ") " + metre});
  const long double speed = Magnitude(details.InFrame.Velocity);
  rows.push_back({words.Speed, FormatSpeed(speed, separator, words), Exact(speed, metrePerSecond, separator)});

  if (!details.Primary) {
    rows.push_back({words.Primary, words.None, {}});
  } else {
    const std::string primary = name(*details.Primary);
    rows.push_back({words.Primary, details.Bound ? primary : Fill(words.Unbound, {primary}), {}});
    const long double distance = Magnitude(details.FromPrimary.Position);
    const long double relativeSpeed = Magnitude(details.FromPrimary.Velocity);
    rows.push_back({words.FromPrimary, FormatLength(distance, separator, words), Exact(distance, metre, separator)});
    rows.push_back({words.SpeedFromPrimary, FormatSpeed(relativeSpeed, separator, words),
                    Exact(relativeSpeed, metrePerSecond, separator)});
    const TOrbitalElements& elements = details.Orbit.Elements;
    const double e = static_cast<double>(elements.Eccentricity);
    // Four decimals, as an eccentricity near 1 wants; an exponent where a far flight makes it huge.
    const std::string eccentricity = !std::isfinite(e)   ? NotANumber
                                     : e >= LargestFixed ? Figures(e, FigureFormFor(e), separator)
                                                         : Printed("%.4f", e, separator);
    if (details.Closed) {
      rows.push_back({words.SemiMajorAxis, FormatLength(elements.SemiMajorAxis, separator, words),
                      Exact(elements.SemiMajorAxis, metre, separator)});
      rows.push_back({words.Eccentricity, eccentricity, Printed("%.9g", e, separator)});
      const double degrees = static_cast<double>(elements.Inclination * 180 / PiL);
      rows.push_back({words.Inclination,
                      std::isfinite(degrees) ? Printed("%.2f", degrees, separator) + "°" : NotANumber,
                      std::isfinite(degrees) ? Printed("%.9g", degrees, separator) + "°" : NotANumber});
      rows.push_back({words.Period, FormatPeriod(details.Orbit.Period, separator, words),
                      Exact(details.Orbit.Period, words.Second, separator)});
    } else {
      rows.push_back({words.Orbit, words.NotClosed, {}});
      rows.push_back({words.Eccentricity, eccentricity, Printed("%.9g", e, separator)});
    }
  }
  if (details.Nearest)
    rows.push_back(
        {words.Nearest,
         Fill(words.NearestAt, {name(*details.Nearest), FormatLength(details.NearestDistance, separator, words)}),
         Exact(details.NearestDistance, metre, separator)});
  else
    rows.push_back({words.Nearest, words.None, {}});
  return rows;
}

}  // namespace sferion
