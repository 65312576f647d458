// Numbers as a person reads them in the interface: the readout, the details window, the
// dialogs' messages, the timeline, the plots and the warnings. They follow the language of
// the interface, never the system's locale: in Russian a decimal comma and thousands set
// apart by a narrow space ("52 325", "2 474,9"), in English a decimal point and commas
// ("52,325", "2,474.9"). The body table, the observer fields and the files keep their own
// number texts (number_text.h, table_text.h); this is for everything else a person reads.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace sferion {

// How a word agrees with the number before it.
enum class TPlurals {
  Russian,  // "one|few|many": 1 год, 2 года, 5 лет, 21 год; a fraction takes "few": 1,76 года
  English,  // "one|other": 1 year, 2 years, 1.76 years
};

struct TNumberStyle {
  std::string_view Decimal;  // the decimal sign
  std::string_view Group;    // between groups of three integer digits
  // Integer parts of fewer digits stay whole: Russian sets no four-digit number apart
  // ("3000", "10 000"), English does ("3,000").
  int GroupedFrom = 4;
  TPlurals Plurals = TPlurals::English;
};

inline constexpr TNumberStyle RussianNumbers{",", "\u202F", 5, TPlurals::Russian};  // U+202F: a narrow no-break space
inline constexpr TNumberStyle EnglishNumbers{".", ",", 4, TPlurals::English};
// The C locale's texts, never grouped: for what programs read (sferion-run's output).
inline constexpr TNumberStyle PlainNumbers{".", "", 1000, TPlurals::English};

// The style of an interface language by its code: "en" English, anything else Russian (the
// interface's own language).
const TNumberStyle& NumberStyle(std::string_view language);

// `value` as printf's "%.{precision}{format}" writes it in the C locale, then in `style`:
//   'f'  `precision` decimals;
//   'e'  one digit, `precision` decimals and an exponent ("1,23e-08", "4.00e+12");
//   'g'  `precision` significant digits, trailing zeros dropped, with an exponent only where
//        "%g" takes one.
// The integer part of a number without an exponent is grouped. A result with no digit but
// zeros has no minus sign ("0,00", not "-0,00"); a value that is not a number reads "—", an
// infinity "∞" or "-∞".
std::string ReadableNumber(long double value, char format, int precision, const TNumberStyle& style);

// The form of a word after a number as written, from `forms` as the style's plurals list
// them: WordAfterNumber("1,76", "год|года|лет", RussianNumbers) is "года",
// WordAfterNumber("1", "year|years", EnglishNumbers) "year". A word with one form is that form.
std::string_view WordAfterNumber(std::string_view number, std::string_view forms, const TNumberStyle& style);

// A number as the C locale writes it ("-52325.5", "1.2e+04") rewritten in `style`, as
// ReadableNumber gives it.
std::string InNumberStyle(std::string_view plain, const TNumberStyle& style);

// A count, grouped: "52 325", "52,325", "-7".
std::string ReadableNumber(std::integral auto count, const TNumberStyle& style) {
  char buffer[24];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, count);
  return InNumberStyle(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)), style);
}

}  // namespace sferion
