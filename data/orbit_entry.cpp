/*
 * Turns the texts of an orbit entry into orbital elements with a stored mass and radius, and then
 * into a body on that orbit. Every number is read with ReadFullNumber or ReadFullQuantity, first
 * in the user's separator and then in the other of '.' and ','. ReadOrbitEntry checks the fields
 * in a fixed order (distance, eccentricity, the four angles, mass, radius) and returns the first
 * failure together with the field to mend. BodyFromOrbitEntry builds on that result, computing μ
 * from the central body's mass and the stored mass, and placing the body through StateFromElements
 * and BodyOnOrbit.
 */
#include "data/orbit_entry.h"

#include <cmath>
#include <optional>

#include "data/number_text.h"
#include "data/unit_text.h"
#include "model/astronomical_units.h"

namespace sferion {

namespace {

using TReason = TOrbitEntryError::TReason;

// `read` in the user's separator, or else in the other common one; of two faults the one
// of a number written in full but out of range, which says more.
template <typename Read>
TFullNumber InEitherSeparator(std::string_view separator, Read read) {
  // The user's separator is tried first; another separator is tried only while no reading has
  // succeeded, and the user's own is never tried twice.
  TFullNumber value = read(separator);
  for (const std::string_view other : {std::string_view("."), std::string_view(",")}) {
    if (value.Fault == TFullNumber::None || other == separator) continue;
    const TFullNumber again = read(other);
    // A retry replaces the result only when it reads in full, so a success, or an out-of-range
    // fault, wins over NotInFull. With a user separator of "," the text "1.5" fails in "," and
    // then reads as 1.5 in ".".
    if (again.Fault != TFullNumber::NotInFull) value = again;
  }
  return value;
}

// Called only with a fault: anything other than OutOfRange is reported as NotANumber.
TReason FaultReason(TFullNumber::TFault fault) {
  return fault == TFullNumber::OutOfRange ? TReason::OutOfRange : TReason::NotANumber;
}

// A mass or a radius stored as a single, as a cell stores it: one that a single does not hold
// is out of range.
std::variant<float, TReason> Stored(const std::string& text, TQuantity quantity, std::string_view separator) {
  const TFullNumber read = ReadFieldQuantity(text, quantity, separator);
  if (read.Fault != TFullNumber::None) return FaultReason(read.Fault);
  // The narrowing to single can overflow to an infinity even though the long double lies within
  // the range of doubles: a mass of 1e39 kg is refused here as OutOfRange.
  const float stored = static_cast<float>(read.Value);
  if (!std::isfinite(stored)) return TReason::OutOfRange;
  return stored;
}

}  // namespace

TFullNumber ReadFieldNumber(std::string_view text, std::string_view separator) {
  // The lambda holds the caller's view of the text, so the text must outlive this call; the same
  // holds in ReadFieldQuantity.
  return InEitherSeparator(separator, [text](std::string_view in) { return ReadFullNumber(text, in); });
}

TFullNumber ReadFieldQuantity(std::string_view text, TQuantity quantity, std::string_view separator) {
  return InEitherSeparator(separator,
                           [text, quantity](std::string_view in) { return ReadFullQuantity(text, quantity, in); });
}

std::variant<TOrbitChoice, TOrbitEntryError> ReadOrbitEntry(const TOrbitEntry& entry, std::string_view separator) {
  auto failed = [](TOrbitField field, TReason reason) { return TOrbitEntryError{field, reason}; };
  TOrbitChoice choice;

  const TFullNumber distance = ReadFieldQuantity(entry.Distance, TQuantity::Length, separator);
  if (distance.Fault != TFullNumber::None) return failed(TOrbitField::Distance, FaultReason(distance.Fault));
  // The negated comparison refuses zero as well as negative distances.
  if (!(distance.Value > 0)) return failed(TOrbitField::Distance, TReason::NotPositive);

  // A circular entry never reads the eccentricity or the angles, so those fields may hold
  // anything.
  if (entry.Circular) {
    choice.Elements = CircularOrbit(distance.Value);
  } else {
    const TFullNumber read = ReadFieldNumber(entry.Eccentricity, separator);
    if (read.Fault != TFullNumber::None) return failed(TOrbitField::Eccentricity, FaultReason(read.Fault));
    const long double e = read.Value;
    if (e < 0) return failed(TOrbitField::Eccentricity, TReason::Negative);
    // Without a pericentre, every e ≥ 1 stops here, so the Parabola fault below is reached only
    // for a pericentre entry with e = 1.
    if (!entry.Pericentre && !(e < 1)) return failed(TOrbitField::Eccentricity, TReason::NotBelowOne);
    if (e == 1) return failed(TOrbitField::Eccentricity, TReason::Parabola);
    TOrbitalElements& elements = choice.Elements;
    elements.Eccentricity = e;
    // q = a(1 − e): a hyperbola's a comes out negative, as the elements take it.
    elements.SemiMajorAxis = entry.Pericentre ? distance.Value / (1 - e) : distance.Value;
    // The pairs and AngleFields must list the angles in the same order, because index k reports a
    // failing text against AngleFields[k]. Each angle is converted from degrees to radians, and
    // the first that fails to read is reported.
    const std::pair<const std::string*, long double*> angles[] = {
        {&entry.Inclination, &elements.Inclination},
        {&entry.AscendingNode, &elements.AscendingNode},
        {&entry.ArgumentOfPericentre, &elements.ArgumentOfPericentre},
        {&entry.TrueAnomaly, &elements.TrueAnomaly},
    };
    constexpr TOrbitField AngleFields[] = {TOrbitField::Inclination, TOrbitField::AscendingNode,
                                           TOrbitField::ArgumentOfPericentre, TOrbitField::TrueAnomaly};
    for (std::size_t k = 0; k < std::size(angles); ++k) {
      const TFullNumber degrees = ReadFieldNumber(*angles[k].first, separator);
      if (degrees.Fault != TFullNumber::None) return failed(AngleFields[k], FaultReason(degrees.Fault));
      *angles[k].second = degrees.Value * PiL / 180;
    }
    // The inclination's range is checked in radians only after all four angles have been read, so
    // a bad later angle is reported first; 0 and 180° pass. In the asymptote test that follows, e
    // = 2 gives a limit of acos(−1/2) = 120°, so ν = 130° is refused.
    if (elements.Inclination < 0 || elements.Inclination > PiL)
      return failed(TOrbitField::Inclination, TReason::InclinationRange);
    // A hyperbola's radius p / (1 + e cos ν) is finite and positive only between its asymptotes.
    if (e > 1 && !(1 + e * std::cos(elements.TrueAnomaly) > 0))
      return TOrbitEntryError{TOrbitField::TrueAnomaly, TReason::BeyondAsymptote, std::acos(-1 / e) * 180 / PiL};
  }

  // The mass and radius are read only after the orbit has passed, and their signs are checked on
  // the rounded single values.
  const std::variant<float, TReason> mass = Stored(entry.Mass, TQuantity::Mass, separator);
  if (const TReason* reason = std::get_if<TReason>(&mass)) return failed(TOrbitField::Mass, *reason);
  if (std::get<float>(mass) < 0) return failed(TOrbitField::Mass, TReason::Negative);
  const std::variant<float, TReason> radius = Stored(entry.Radius, TQuantity::Length, separator);
  if (const TReason* reason = std::get_if<TReason>(&radius)) return failed(TOrbitField::Radius, *reason);
  if (std::get<float>(radius) < 0) return failed(TOrbitField::Radius, TReason::Negative);
  // The choice receives the mass and radius only once both have passed.
  choice.Mass = std::get<float>(mass);
  choice.Radius = std::get<float>(radius);
  return choice;
}

std::variant<TAstrel, TOrbitEntryError> BodyFromOrbitEntry(const TAstrel& central, const TOrbitEntry& entry,
                                                           std::string_view separator) {
  // Every fault of the entry is returned unchanged, with its field.
  const auto read = ReadOrbitEntry(entry, separator);
  if (const auto* error = std::get_if<TOrbitEntryError>(&read)) return *error;
  const TOrbitChoice& choice = std::get<TOrbitChoice>(read);
  const long double mu = GravitationalParameter(central.M, choice.Mass);
  // Zero total mass, or a μ that is not finite, is blamed on the mass field.
  if (!(mu > 0) || !std::isfinite(mu)) return TOrbitEntryError{TOrbitField::Mass, TReason::NoMass};
  const TAstrel body =
      BodyOnOrbit(central, StateFromElements(choice.Elements, mu), choice.Mass, choice.Radius, entry.Name, entry.Color);
  // A state that does not come out all finite is blamed on the distance.
  if (!AllFinite(body)) return TOrbitEntryError{TOrbitField::Distance, TReason::TooLarge};
  return body;
}

}  // namespace sferion
