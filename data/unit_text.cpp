/*
 * Reads numbers typed with a unit and converts them to SI units. ReadNumberWithUnit scans the
 * Units table in order, asking BeforeUnit whether the text ends in the spelling and
 * NumberBeforeUnit whether what precedes it is a number; the first unit that passes both is taken.
 * TryParseQuantity, ReadFullQuantity and ReadDuration each try the plain number grammar before any
 * unit, and they differ in what a plain number, a wrong quantity or a fault yields.
 */
#include "data/unit_text.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "data/number_text.h"
#include "model/astronomical_units.h"

namespace sferion {

namespace {

struct TUnit {
  std::string_view Spelling;  // without spaces
  TQuantity Quantity;
  long double Factor;  // SI units per unit
};

constexpr TUnit Units[] = {
    {"кг", TQuantity::Mass, 1},
    {"kg", TQuantity::Mass, 1},
    {"т", TQuantity::Mass, 1000},
    {"t", TQuantity::Mass, 1000},
    {"M⊕", TQuantity::Mass, EarthMass},
    {"Mearth", TQuantity::Mass, EarthMass},
    {"M_earth", TQuantity::Mass, EarthMass},
    {"M☉", TQuantity::Mass, SunMass},
    {"Msun", TQuantity::Mass, SunMass},
    {"M_sun", TQuantity::Mass, SunMass},
    {"M♃", TQuantity::Mass, JupiterMass},
    {"Mjup", TQuantity::Mass, JupiterMass},
    {"M_jup", TQuantity::Mass, JupiterMass},
    {"м", TQuantity::Length, 1},
    {"m", TQuantity::Length, 1},
    {"км", TQuantity::Length, 1000},
    {"km", TQuantity::Length, 1000},
    {"а.е.", TQuantity::Length, AstronomicalUnit},
    {"au", TQuantity::Length, AstronomicalUnit},
    {"AU", TQuantity::Length, AstronomicalUnit},
    {"св.год", TQuantity::Length, LightYear},
    {"ly", TQuantity::Length, LightYear},
    {"пк", TQuantity::Length, Parsec},
    {"pc", TQuantity::Length, Parsec},
    {"R⊕", TQuantity::Length, EarthRadius},
    {"Re", TQuantity::Length, EarthRadius},
    {"R_earth", TQuantity::Length, EarthRadius},
    {"R☉", TQuantity::Length, SunRadius},
    {"Rsun", TQuantity::Length, SunRadius},
    {"R_sun", TQuantity::Length, SunRadius},
    {"м/с", TQuantity::Speed, 1},
    {"m/s", TQuantity::Speed, 1},
    {"км/с", TQuantity::Speed, 1000},
    {"km/s", TQuantity::Speed, 1000},
    {"а.е./сут", TQuantity::Speed, AstronomicalUnit / Day},
    {"au/d", TQuantity::Speed, AstronomicalUnit / Day},
    {"AU/d", TQuantity::Speed, AstronomicalUnit / Day},
    // The units the readout counts time in, in either language, and the year it counts in.
    {"с", TQuantity::Time, 1},
    {"s", TQuantity::Time, 1},
    {"сек", TQuantity::Time, 1},
    {"sec", TQuantity::Time, 1},
    {"мин", TQuantity::Time, 60},
    {"min", TQuantity::Time, 60},
    {"ч", TQuantity::Time, 3600},
    {"h", TQuantity::Time, 3600},
    {"сут", TQuantity::Time, Day},
    {"d", TQuantity::Time, Day},
    {"day", TQuantity::Time, Day},
    {"days", TQuantity::Time, Day},
    {"год", TQuantity::Time, JulianYear},
    {"года", TQuantity::Time, JulianYear},
    {"лет", TQuantity::Time, JulianYear},
    {"yr", TQuantity::Time, JulianYear},
    {"year", TQuantity::Time, JulianYear},
    {"years", TQuantity::Time, JulianYear},
};

// The text before `unit` where the text ends in it, spaces skipped before and inside it.
std::optional<std::string_view> BeforeUnit(std::string_view text, std::string_view unit) {
  std::size_t end = text.size();
  // Walks the unit backwards from the text's end, skipping spaces before each of its bytes: "3 km
  // / s" against "km/s" returns "3 ", with its space left for the number grammar.
  for (std::size_t k = unit.size(); k-- > 0;) {
    while (end > 0 && text[end - 1] == ' ') --end;
    if (end == 0 || text[end - 1] != unit[k]) return std::nullopt;
    --end;
  }
  return text.substr(0, end);
}

// The number before a unit, in the user's separator or either common one; a text the
// table's grammar reads but that is not written in full is NotInFull, any other text nothing.
std::optional<TFullNumber> NumberBeforeUnit(std::string_view number, std::string_view separator) {
  std::optional<TFullNumber> best;
  // The user's separator is tried first, then "." and ","; a clean read returns at once, so with
  // separator "." the text "1,5" reads as 1.5 on the third try.
  for (std::string_view in : {separator, std::string_view("."), std::string_view(",")}) {
    const TFullNumber read = ReadFullNumber(number, in);
    if (read.Fault == TFullNumber::None) return read;
    // An OutOfRange read replaces any earlier best, and a read the grammar takes but not in full
    // is kept only while nothing else is kept.
    if (read.Fault == TFullNumber::OutOfRange) best = read;
    if (!best && TryParseExtended(number, in)) best = read;
  }
  return best;
}

}  // namespace

const char* QuantityName(TQuantity quantity) {
  switch (quantity) {
    case TQuantity::Mass:
      return "a mass";
    case TQuantity::Length:
      return "a length";
    case TQuantity::Speed:
      return "a speed";
    case TQuantity::Time:
      return "a time";
  }
  return "";
}

std::optional<TUnitValue> ReadNumberWithUnit(std::string_view text, std::string_view separator) {
  // "1 km" also ends in "m", but "1 k" is no number: no unit ends another but after a letter
  // that no number ends in.
  for (const TUnit& unit : Units) {
    const std::optional<std::string_view> number = BeforeUnit(text, unit.Spelling);
    if (!number) continue;
    const std::optional<TFullNumber> read = NumberBeforeUnit(*number, separator);
    if (!read) continue;
    TUnitValue value{0, unit.Quantity, read->Fault};
    if (read->Fault == TFullNumber::None) {
      // The product is formed in long double: "1,5 km/s" gives 1.5 × 1000 = 1500 m/s.
      value.Value = read->Value * unit.Factor;
      // The check is made on the double: 1e308 km is 1e311 m, beyond a double's range, so it is
      // OutOfRange with no value.
      if (!std::isfinite(static_cast<double>(value.Value))) value = {0, unit.Quantity, TFullNumber::OutOfRange};
    }
    return value;
  }
  return std::nullopt;
}

std::optional<float> TryParseQuantity(std::string_view text, TQuantity quantity, std::string_view separator) {
  if (const std::optional<float> plain = TryParseNumber(text, separator)) return plain;
  const std::optional<TUnitValue> converted = ReadNumberWithUnit(text, separator);
  if (!converted || converted->Quantity != quantity || converted->Fault != TFullNumber::None) return std::nullopt;
  // This is the only rounding to single; 1e30 pc, about 3e46 m, passes the double check but is
  // infinite as a single, so nothing is returned.
  const float stored = static_cast<float>(converted->Value);
  if (!std::isfinite(stored)) return std::nullopt;
  return stored;
}

TFullNumber ReadFullQuantity(std::string_view text, TQuantity quantity, std::string_view separator) {
  const TFullNumber plain = ReadFullNumber(text, separator);
  // A clean plain read or an OutOfRange one is final; only a text the grammar does not take in
  // full goes on to the units.
  if (plain.Fault != TFullNumber::NotInFull) return plain;
  const std::optional<TUnitValue> converted = ReadNumberWithUnit(text, separator);
  // With no unit, or a unit of another quantity, {} is the NotInFull result the header gives for
  // these cases.
  if (!converted || converted->Quantity != quantity) return {};
  return {converted->Fault, converted->Value};
}

TFullNumber ReadDuration(std::string_view text, std::string_view separator) {
  // A plain number is a step, not a time.
  if (ReadFullNumber(text, separator).Fault != TFullNumber::NotInFull) return {};
  return ReadFullQuantity(text, TQuantity::Time, separator);
}

}  // namespace sferion
