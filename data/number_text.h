// The texts in which the program shows numbers, and the one grammar in which it reads them.
// The decimal separator is a parameter: the application passes the user's.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sferion {

// "%5.3e": three significant digits rounded a half away from zero on the exact value,
// an exponent of at least three digits: "6.67E-011", "-1.50E+011", "0.00E+000".
// Infinities and not-a-number read "  INF", " -INF" and "  NAN".
std::string FormatNumberText(float value, std::string_view separator);

// Up to 15 significant digits, trailing zeros dropped, fixed notation for
// 0.0001 ≤ |value| < 10^15 and "1.12589990684262E15"-style otherwise; "0", "INF", "-INF", "NAN".
std::string FormatGeneralNumberText(float value, std::string_view separator);

// Raised for a text that the number grammar rejects.
class ConvertError : public std::runtime_error {
 public:
  explicit ConvertError(std::string_view text);
  // The same message with why after it: "'1 kg' is not a valid floating point value: …".
  ConvertError(std::string_view text, std::string_view why);
};

// Reads a number typed by the user or held by the table: spaces, an optional sign, digits
// with an optional separator, an optional exponent, spaces. The value is read into the
// 80-bit extended range and then rounded to single precision, overflowing to an infinity.
// The program's own texts for infinities and not-a-number read back too.
// Throws ConvertError.
float ParseNumber(std::string_view text, std::string_view separator);

// The same grammar's reading before that rounding, in the 80-bit extended range: what a
// conversion of units starts from, so that the stored single is rounded only once.
std::optional<long double> TryParseExtended(std::string_view text, std::string_view separator);

// Same grammar without the exception: nothing for a text that does not parse.
std::optional<float> TryParseNumber(std::string_view text, std::string_view separator);
bool IsNumberText(std::string_view text, std::string_view separator);

// A number read once, with nothing to show what it was read as: a field of a dialog, an
// option of sferion-new, the number before a unit. The table's grammar reads "1e" as 1, "."
// as 0 and "1e999" as an infinity, as its cells always have; read once, such a text is
// refused rather than guessed. So the number is written in full: spaces, an optional sign,
// digits with an optional separator and a digit on at least one side of it, an optional
// exponent mark with an optional sign and at least one digit, spaces; no infinity or
// not-a-number; and its value lies within the range of doubles.
struct TFullNumber {
  enum TFault {
    None,        // Value is the number, read as TryParseExtended reads it
    NotInFull,   // no number written in full
    OutOfRange,  // written in full, but beyond the range of doubles
  };
  TFault Fault = NotInFull;
  long double Value = 0;
};
TFullNumber ReadFullNumber(std::string_view text, std::string_view separator);

}  // namespace sferion
