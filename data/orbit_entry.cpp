#include "data/orbit_entry.h"

#include <cmath>
#include <optional>

#include "data/number_text.h"
#include "data/unit_text.h"
#include "model/astronomical_units.h"

namespace sferion {

namespace {

using TReason = TOrbitEntryError::TReason;

// `read` in the user's separator, or else in the other common one.
template <typename Read>
auto InEitherSeparator(std::string_view separator, Read read) {
  auto value = read(separator);
  for (const std::string_view other : {std::string_view("."), std::string_view(",")})
    if (!value && other != separator) value = read(other);
  return value;
}

// An angle in degrees, as radians.
std::optional<long double> Angle(const std::string& text, std::string_view separator) {
  const std::optional<long double> degrees = TryParseFieldNumber(text, separator);
  if (!degrees || !std::isfinite(*degrees)) return std::nullopt;
  return *degrees * PiL / 180;
}

}  // namespace

std::optional<long double> TryParseFieldNumber(std::string_view text, std::string_view separator) {
  return InEitherSeparator(separator, [text](std::string_view in) { return TryParseExtended(text, in); });
}

std::optional<float> TryParseFieldQuantity(std::string_view text, TQuantity quantity, std::string_view separator) {
  return InEitherSeparator(separator,
                           [text, quantity](std::string_view in) { return TryParseQuantity(text, quantity, in); });
}

std::optional<long double> TryParseFieldExtendedQuantity(std::string_view text, TQuantity quantity,
                                                         std::string_view separator) {
  return InEitherSeparator(
      separator, [text, quantity](std::string_view in) { return TryParseExtendedQuantity(text, quantity, in); });
}

std::variant<TOrbitChoice, TOrbitEntryError> ReadOrbitEntry(const TOrbitEntry& entry, std::string_view separator) {
  auto failed = [](TOrbitField field, TReason reason) { return TOrbitEntryError{field, reason}; };
  TOrbitChoice choice;

  const std::optional<long double> distance =
      TryParseFieldExtendedQuantity(entry.Distance, TQuantity::Length, separator);
  if (!distance || !std::isfinite(*distance)) return failed(TOrbitField::Distance, TReason::NotANumber);
  if (!(*distance > 0)) return failed(TOrbitField::Distance, TReason::NotPositive);

  if (entry.Circular) {
    choice.Elements = CircularOrbit(*distance);
  } else {
    const std::optional<long double> e = TryParseFieldNumber(entry.Eccentricity, separator);
    if (!e || !std::isfinite(*e)) return failed(TOrbitField::Eccentricity, TReason::NotANumber);
    if (*e < 0) return failed(TOrbitField::Eccentricity, TReason::Negative);
    if (!entry.Pericentre && !(*e < 1)) return failed(TOrbitField::Eccentricity, TReason::NotBelowOne);
    if (*e == 1) return failed(TOrbitField::Eccentricity, TReason::Parabola);
    TOrbitalElements& elements = choice.Elements;
    elements.Eccentricity = *e;
    // q = a(1 − e): a hyperbola's a comes out negative, as the elements take it.
    elements.SemiMajorAxis = entry.Pericentre ? *distance / (1 - *e) : *distance;
    const std::pair<const std::string*, long double*> angles[] = {
        {&entry.Inclination, &elements.Inclination},
        {&entry.AscendingNode, &elements.AscendingNode},
        {&entry.ArgumentOfPericentre, &elements.ArgumentOfPericentre},
        {&entry.TrueAnomaly, &elements.TrueAnomaly},
    };
    constexpr TOrbitField AngleFields[] = {TOrbitField::Inclination, TOrbitField::AscendingNode,
                                           TOrbitField::ArgumentOfPericentre, TOrbitField::TrueAnomaly};
    for (std::size_t k = 0; k < std::size(angles); ++k) {
      const std::optional<long double> angle = Angle(*angles[k].first, separator);
      if (!angle) return failed(AngleFields[k], TReason::NotANumber);
      *angles[k].second = *angle;
    }
    if (elements.Inclination < 0 || elements.Inclination > PiL)
      return failed(TOrbitField::Inclination, TReason::InclinationRange);
    // A hyperbola's radius p / (1 + e cos ν) is finite and positive only between its asymptotes.
    if (*e > 1 && !(1 + *e * std::cos(elements.TrueAnomaly) > 0))
      return TOrbitEntryError{TOrbitField::TrueAnomaly, TReason::BeyondAsymptote, std::acos(-1 / *e) * 180 / PiL};
  }

  const std::optional<float> mass = TryParseFieldQuantity(entry.Mass, TQuantity::Mass, separator);
  if (!mass || !std::isfinite(*mass)) return failed(TOrbitField::Mass, TReason::NotANumber);
  if (*mass < 0) return failed(TOrbitField::Mass, TReason::Negative);
  const std::optional<float> radius = TryParseFieldQuantity(entry.Radius, TQuantity::Length, separator);
  if (!radius || !std::isfinite(*radius)) return failed(TOrbitField::Radius, TReason::NotANumber);
  if (*radius < 0) return failed(TOrbitField::Radius, TReason::Negative);
  choice.Mass = *mass;
  choice.Radius = *radius;
  return choice;
}

std::variant<TAstrel, TOrbitEntryError> BodyFromOrbitEntry(const TAstrel& central, const TOrbitEntry& entry,
                                                           std::string_view separator) {
  const auto read = ReadOrbitEntry(entry, separator);
  if (const auto* error = std::get_if<TOrbitEntryError>(&read)) return *error;
  const TOrbitChoice& choice = std::get<TOrbitChoice>(read);
  const long double mu = GravitationalParameter(central.M, choice.Mass);
  if (!(mu > 0) || !std::isfinite(mu)) return TOrbitEntryError{TOrbitField::Mass, TReason::NoMass};
  const TAstrel body =
      BodyOnOrbit(central, StateFromElements(choice.Elements, mu), choice.Mass, choice.Radius, entry.Name, entry.Color);
  if (!AllFinite(body)) return TOrbitEntryError{TOrbitField::Distance, TReason::TooLarge};
  return body;
}

}  // namespace sferion
