// Numbers typed with a unit: "1 а.е.", "1,5 km/s", "1000 M☉". The table stores SI units;
// a number followed by a unit is converted to them, and a plain number reads exactly as the
// number grammar reads it.
#pragma once

#include <optional>
#include <string_view>

#include "data/number_text.h"

namespace sferion {

// What a unit measures, and so which cells take it.
enum class TQuantity { Mass, Length, Speed, Time };

// "a mass", "a length", "a speed", "a time": for messages.
const char* QuantityName(TQuantity quantity);

// A number with its unit, converted to SI units and not yet rounded.
struct TUnitValue {
  long double Value = 0;  // where Fault is None
  TQuantity Quantity = TQuantity::Length;
  // A unit says the number is a real quantity: it is taken only written in full and within
  // range (ReadFullNumber), the value in SI units within the range of doubles too.
  TFullNumber::TFault Fault = TFullNumber::None;
};

// A number followed by a known unit, spaces anywhere between and inside it ("3 km / s"). The
// number may take the separator given or either of '.' and ',': with a unit after it a
// separator cannot be mistaken. A number that the table's grammar reads but that is not
// written in full ("1e km", ". au", "nan kg") is a number with a unit all the same, with
// the fault NotInFull, so that what is wrong with it can be said. Nothing for any other
// text, a plain number included.
//   mass:   кг kg, т t, M⊕ Mearth M_earth, M☉ Msun M_sun, M♃ Mjup M_jup
//   length: м m, км km, а.е. au AU, св.год ly, пк pc, R⊕ Re R_earth, R☉ Rsun R_sun
//   speed:  м/с m/s, км/с km/s, а.е./сут au/d AU/d
//   time:   с s, мин min, ч h, сут d day days, год лет yr year years (a Julian year of 365.25 days)
std::optional<TUnitValue> ReadNumberWithUnit(std::string_view text, std::string_view separator);

// What a cell of `quantity` stores for `text`: a plain number exactly as TryParseNumber reads
// it, a number with a unit of that quantity without a fault, converted and rounded once to a
// single that is finite. Nothing for anything else, a unit of another quantity included.
std::optional<float> TryParseQuantity(std::string_view text, TQuantity quantity, std::string_view separator);

// A value read once and not stored as typed (a field of a dialog, an option of a generator):
// a plain number as ReadFullNumber reads it, or a number with a unit of `quantity`, in SI
// units. A unit of another quantity is NotInFull: no number of this one.
TFullNumber ReadFullQuantity(std::string_view text, TQuantity quantity, std::string_view separator);

// A duration typed with its unit, in seconds: "40 сут", "1,5 года", "3600 s", spaces
// anywhere between and inside the unit, '.' or ',' or the separator given. The units:
//   с s сек sec, мин min, ч h, сут d day days, год года лет yr year years (365.25 days).
// The fault NotInFull for anything else, a plain number and a unit of another quantity
// included; OutOfRange for a number beyond the range of doubles.
TFullNumber ReadDuration(std::string_view text, std::string_view separator);

}  // namespace sferion
