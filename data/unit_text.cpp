#include "data/unit_text.h"

#include <array>
#include <string_view>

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
};

// The text before `unit` where the text ends in it, spaces skipped before and inside it.
std::optional<std::string_view> BeforeUnit(std::string_view text, std::string_view unit) {
  std::size_t end = text.size();
  for (std::size_t k = unit.size(); k-- > 0;) {
    while (end > 0 && text[end - 1] == ' ') --end;
    if (end == 0 || text[end - 1] != unit[k]) return std::nullopt;
    --end;
  }
  return text.substr(0, end);
}

// The number before a unit, in the user's separator or either common one.
std::optional<long double> NumberBeforeUnit(std::string_view number, std::string_view separator) {
  if (const std::optional<long double> value = TryParseExtended(number, separator)) return value;
  for (std::string_view other : {".", ","})
    if (other != separator)
      if (const std::optional<long double> value = TryParseExtended(number, other)) return value;
  return std::nullopt;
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
  }
  return "";
}

std::optional<TUnitValue> ReadNumberWithUnit(std::string_view text, std::string_view separator) {
  // "1 km" also ends in "m", but "1 k" is no number: no unit ends another but after a letter
  // that no number ends in.
  for (const TUnit& unit : Units)
    if (const std::optional<std::string_view> number = BeforeUnit(text, unit.Spelling))
      if (const std::optional<long double> value = NumberBeforeUnit(*number, separator))
        return TUnitValue{*value * unit.Factor, unit.Quantity};
  return std::nullopt;
}

std::optional<float> TryParseQuantity(std::string_view text, TQuantity quantity, std::string_view separator) {
  if (const std::optional<float> plain = TryParseNumber(text, separator)) return plain;
  const std::optional<TUnitValue> converted = ReadNumberWithUnit(text, separator);
  if (!converted || converted->Quantity != quantity) return std::nullopt;
  return static_cast<float>(converted->Value);
}

std::optional<long double> TryParseExtendedQuantity(std::string_view text, TQuantity quantity,
                                                    std::string_view separator) {
  if (const std::optional<long double> plain = TryParseExtended(text, separator)) return plain;
  const std::optional<TUnitValue> converted = ReadNumberWithUnit(text, separator);
  if (!converted || converted->Quantity != quantity) return std::nullopt;
  return converted->Value;
}

}  // namespace sferion
