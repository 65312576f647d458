// Numbers typed with a unit: "1 а.е.", "1,5 km/s", "1000 M☉". The table stores SI units;
// a number followed by a unit is converted to them, and a plain number reads exactly as the
// number grammar reads it.
#pragma once

#include <optional>
#include <string_view>

namespace sferion {

// What a unit measures, and so which cells take it.
enum class TQuantity { Mass, Length, Speed };

// "a mass", "a length", "a speed": for messages.
const char* QuantityName(TQuantity quantity);

// A number with its unit, converted to SI units and not yet rounded.
struct TUnitValue {
  long double Value = 0;
  TQuantity Quantity = TQuantity::Length;
};

// A number in the grammar of ParseNumber followed by a known unit, spaces anywhere between
// and inside it ("3 km / s"). The number may take the separator given or either of '.' and
// ',': with a unit after it a separator cannot be mistaken. Nothing for any other text, a
// plain number included.
//   mass:   кг kg, т t, M⊕ Mearth M_earth, M☉ Msun M_sun, M♃ Mjup M_jup
//   length: м m, км km, а.е. au AU, св.год ly, пк pc, R⊕ Re R_earth, R☉ Rsun R_sun
//   speed:  м/с m/s, км/с km/s, а.е./сут au/d AU/d
std::optional<TUnitValue> ReadNumberWithUnit(std::string_view text, std::string_view separator);

// What a cell of `quantity` stores for `text`: a plain number exactly as TryParseNumber reads
// it, a number with a unit of that quantity converted and rounded once to single. Nothing
// for anything else, a unit of another quantity included.
std::optional<float> TryParseQuantity(std::string_view text, TQuantity quantity, std::string_view separator);

// The same reading before the rounding to single, for a value that is not stored as typed
// (an option of a generator): a plain number as TryParseExtended reads it.
std::optional<long double> TryParseExtendedQuantity(std::string_view text, TQuantity quantity,
                                                    std::string_view separator);

}  // namespace sferion
