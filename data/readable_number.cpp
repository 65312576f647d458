/*
 * Rewrites numbers written in the C locale into an interface language's style, and picks the form
 * of a word that follows a number. ReadableNumber writes the value with std::to_chars and passes
 * the text to InNumberStyle, which splits off the sign, integer part, fraction and exponent and
 * inserts the style's decimal and group signs. WordAfterNumber then works on a number already
 * written in that style.
 */
#include "data/readable_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace sferion {

// Digits, at most one '.', maybe an exponent, maybe a leading '-'.
std::string InNumberStyle(std::string_view plain, const TNumberStyle& style) {
  const bool negative = !plain.empty() && plain.front() == '-';
  if (negative) plain.remove_prefix(1);
  const std::size_t exponentAt = plain.find_first_of("eE");
  const std::string_view exponent = exponentAt == std::string_view::npos ? "" : plain.substr(exponentAt);
  const std::string_view mantissa = plain.substr(0, exponentAt);
  const std::size_t pointAt = mantissa.find('.');
  const std::string_view integer = mantissa.substr(0, pointAt);
  const std::string_view fraction = pointAt == std::string_view::npos ? "" : mantissa.substr(pointAt + 1);

  // A value rounded to nothing has lost its sign: "-0,00" would say more than is known.
  std::string text = negative && std::ranges::any_of(mantissa, [](char c) { return c >= '1' && c <= '9'; }) ? "-" : "";
  // Only a number without an exponent is grouped, and only from max(GroupedFrom, 4) integer
  // digits. In English "52325" becomes "52,325": a sign goes in before k = 2, where three digits
  // remain. Russian leaves "3000" whole, and PlainNumbers never groups.
  const bool grouped = exponent.empty() && static_cast<int>(integer.size()) >= std::max(style.GroupedFrom, 4);
  for (std::size_t k = 0; k < integer.size(); ++k) {
    if (grouped && k > 0 && (integer.size() - k) % 3 == 0) text += style.Group;
    text += integer[k];
  }
  if (pointAt != std::string_view::npos) {
    text += style.Decimal;
    text += fraction;
  }
  text += exponent;
  return text;
}

const TNumberStyle& NumberStyle(std::string_view language) {
  return language == "en" ? EnglishNumbers : RussianNumbers;
}

std::string ReadableNumber(long double value, char format, int precision, const TNumberStyle& style) {
  if (std::isnan(value)) return "—";
  if (std::isinf(value)) return value < 0 ? "-∞" : "∞";
  const std::chars_format form = format == 'e'   ? std::chars_format::scientific
                                 : format == 'g' ? std::chars_format::general
                                                 : std::chars_format::fixed;
  // 'g' needs at least one significant digit; the cap of 60 keeps the longest fixed text within
  // the buffer.
  precision = std::clamp(precision, format == 'g' ? 1 : 0, 60);
  // The longest: a fixed text of the largest long double, about 4933 digits, and its decimals.
  char buffer[5100];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
  // A conversion that fails reads "—", the same as not-a-number.
  if (written.ec != std::errc{}) return "—";
  return InNumberStyle(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)), style);
}

std::string_view WordAfterNumber(std::string_view number, std::string_view forms, const TNumberStyle& style) {
  std::vector<std::string_view> form;
  // Splits `forms` at each '|'; a text without '|' yields one form, which pick then returns for
  // every index.
  for (std::size_t from = 0;;) {
    const std::size_t bar = forms.find('|', from);
    form.push_back(forms.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  // An index past the listed forms takes the last form.
  auto pick = [&](std::size_t k) { return form[std::min(k, form.size() - 1)]; };
  // A fraction, or a number with an exponent, takes the form of a fraction.
  const bool whole =
      number.find(style.Decimal) == std::string_view::npos && number.find_first_of("eE") == std::string_view::npos;
  std::string digits;
  for (const char c : number)
    if (c >= '0' && c <= '9') digits += c;
  // Fractions, numbers with an exponent and texts without a digit all take form 1: "few" in
  // Russian, "other" in English.
  if (!whole || digits.empty()) return pick(1);
  // Only group signs and minus signs are dropped from the digits, so "-1" takes the singular as
  // well.
  if (style.Plurals == TPlurals::English) return pick(digits == "1" ? 0 : 1);
  const int last = digits.back() - '0';
  const int tens = digits.size() > 1 ? digits[digits.size() - 2] - '0' : 0;
  // Any number ending in 11–19 takes "many": 11 → "лет", while 21 → "год" and 23 → "года".
  if (tens == 1) return pick(2);
  if (last == 1) return pick(0);
  if (last >= 2 && last <= 4) return pick(1);
  return pick(2);
}

}  // namespace sferion
