#include "data/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace sferion {

namespace {

// Texts are parsed into the 80-bit extended format (a 64-bit significand), and rounded from
// there to single: the double rounding and the range limit of the grammar depend on it.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 extended type");

// A finite value rounded to `count` significant digits, a half away from zero:
// the value is ±d.ddd… × 10^exponent.
struct RoundedDecimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Scientific digits of |value| with `precision` digits after the first.
RoundedDecimal ScientificDigits(float value, int precision) {
  char buffer[160];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<long double>(value)),
                                    std::chars_format::scientific, precision);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  RoundedDecimal decimal;
  decimal.negative = std::signbit(value);
  decimal.digits.reserve(e);
  for (char c : text.substr(0, e))
    if (c != '.') decimal.digits.push_back(c);
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), decimal.exponent);
  return decimal;
}

bool AllOf(std::string_view digits, char digit) {
  return std::all_of(digits.begin(), digits.end(), [digit](char c) { return c == digit; });
}

// The printer rounds ties to even and only on the digits it prints, so the digits beyond
// `count` are looked at here. A float's exact decimal expansion has at most 112 significant
// digits; 20 guard digits settle almost every case, and the two that look like a tie
// (…5000… or …4999…) are settled on the exact expansion.
RoundedDecimal RoundToSignificant(float value, int count) {
  constexpr int guardDigits = 20;
  constexpr int exactPrecision = 120;
  RoundedDecimal decimal = ScientificDigits(value, count - 1 + guardDigits);
  std::string_view tail = std::string_view(decimal.digits).substr(count);
  if ((tail[0] == '5' && AllOf(tail.substr(1), '0')) || (tail[0] == '4' && AllOf(tail.substr(1), '9'))) {
    decimal = ScientificDigits(value, exactPrecision);
    tail = std::string_view(decimal.digits).substr(count);
  }
  const bool roundUp = tail[0] >= '5';
  decimal.digits.resize(count);
  if (roundUp) {
    int at = count - 1;
    while (at >= 0 && decimal.digits[at] == '9') decimal.digits[at--] = '0';
    if (at >= 0) {
      ++decimal.digits[at];
    } else {
      decimal.digits.insert(decimal.digits.begin(), '1');
      decimal.digits.pop_back();
      ++decimal.exponent;
    }
  }
  return decimal;
}

std::string NonFiniteText(float value, bool padded) {
  if (std::isnan(value)) return padded ? "  NAN" : "NAN";
  if (value > 0) return padded ? "  INF" : "INF";
  return padded ? " -INF" : "-INF";
}

}  // namespace

std::string FormatNumberText(float value, std::string_view separator) {
  if (!std::isfinite(value)) return NonFiniteText(value, true);
  RoundedDecimal decimal = value == 0 ? RoundedDecimal{std::signbit(value), "000", 0} : RoundToSignificant(value, 3);
  std::string text;
  if (decimal.negative) text += '-';
  text += decimal.digits[0];
  text += separator;
  text += decimal.digits.substr(1);
  text += decimal.exponent < 0 ? "E-" : "E+";
  const std::string exponent = std::to_string(std::abs(decimal.exponent));
  text.append(exponent.size() < 3 ? 3 - exponent.size() : 0, '0');
  text += exponent;
  return text;
}

std::string FormatGeneralNumberText(float value, std::string_view separator) {
  if (!std::isfinite(value)) return NonFiniteText(value, false);
  if (value == 0) return "0";
  RoundedDecimal decimal = RoundToSignificant(value, 15);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
  const std::string& digits = decimal.digits;
  const int exponent = decimal.exponent;
  std::string text = decimal.negative ? "-" : "";
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      text += '0';
      text += separator;
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text += digits;
    } else {
      const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
      text += digits.substr(0, integerDigits);
      if (digits.size() < integerDigits) text.append(integerDigits - digits.size(), '0');
      if (digits.size() > integerDigits) {
        text += separator;
        text += digits.substr(integerDigits);
      }
    }
  } else {
    text += digits[0];
    if (digits.size() > 1) {
      text += separator;
      text += digits.substr(1);
    }
    text += 'E';
    text += std::to_string(exponent);
  }
  return text;
}

ConvertError::ConvertError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid floating point value") {}

ConvertError::ConvertError(std::string_view text, std::string_view why)
    : std::runtime_error("'" + std::string(text) + "' is not a valid floating point value: " + std::string(why)) {}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "INF", "-INF", "NAN" as the program writes them, with spaces around and in any case.
std::optional<long double> ParseNonFinite(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  auto equalsIgnoringCase = [text](std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) { return (a & ~0x20) == b; });
  };
  constexpr long double infinity = std::numeric_limits<long double>::infinity();
  if (equalsIgnoringCase("INF")) return negative ? -infinity : infinity;
  if (equalsIgnoringCase("NAN")) return std::numeric_limits<long double>::quiet_NaN();
  return std::nullopt;
}

}  // namespace

std::optional<long double> TryParseExtended(std::string_view text, std::string_view separator) {
  std::size_t at = 0;
  auto skipSpaces = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  auto takeDigits = [&](std::string& into) {
    while (at < text.size() && IsDigit(text[at])) into += text[at++];
  };

  skipSpaces();
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::string integerDigits, fractionDigits;
  takeDigits(integerDigits);
  const bool hasSeparator = !separator.empty() && text.substr(at).starts_with(separator);
  if (hasSeparator) {
    at += separator.size();
    takeDigits(fractionDigits);
  }
  if (integerDigits.empty() && !hasSeparator) return ParseNonFinite(text);

  int exponent = 0;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    // Digits are taken only while the exponent so far is below 500; one left over fails below.
    while (at < text.size() && IsDigit(text[at]) && exponent < 500) exponent = exponent * 10 + (text[at++] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  skipSpaces();
  if (at != text.size()) return std::nullopt;

  const std::string digits = integerDigits + fractionDigits;
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return negative ? -0.0L : 0.0L;

  std::string normalized =
      (integerDigits.empty() ? "0" : integerDigits) + "." + fractionDigits + "e" + std::to_string(exponent);
  long double value = 0;
  const auto result = std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the extended range is an error; below it the value is far under the smallest
    // single anyway and reads as a zero of its sign.
    const long double magnitude =
        static_cast<long double>(integerDigits.size()) - static_cast<long double>(firstNonZero) + exponent;
    if (magnitude > 0) return std::nullopt;
    return negative ? -0.0L : 0.0L;
  }
  if (result.ec != std::errc() || result.ptr != normalized.data() + normalized.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<float> TryParseNumber(std::string_view text, std::string_view separator) {
  // Rounding is symmetric, so rounding the signed value gives the bits that negating the
  // rounded magnitude gave; beyond the single range it is an infinity, no error.
  if (const std::optional<long double> value = TryParseExtended(text, separator)) return static_cast<float>(*value);
  return std::nullopt;
}

float ParseNumber(std::string_view text, std::string_view separator) {
  if (const std::optional<float> value = TryParseNumber(text, separator)) return *value;
  throw ConvertError(text);
}

bool IsNumberText(std::string_view text, std::string_view separator) {
  return TryParseNumber(text, separator).has_value();
}

namespace {

// The grammar of a number written in full, to the end of the text.
bool WrittenInFull(std::string_view text, std::string_view separator) {
  std::size_t at = 0;
  auto skipSpaces = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  auto digits = [&] {
    const std::size_t from = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    return at > from;
  };
  skipSpaces();
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  bool mantissa = digits();
  if (!separator.empty() && text.substr(at).starts_with(separator)) {
    at += separator.size();
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return false;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!digits()) return false;
  }
  skipSpaces();
  return at == text.size();
}

}  // namespace

TFullNumber ReadFullNumber(std::string_view text, std::string_view separator) {
  if (!WrittenInFull(text, separator)) return {};
  // Written in full, a text the grammar refuses has an exponent beyond its range.
  const std::optional<long double> value = TryParseExtended(text, separator);
  if (!value || !std::isfinite(static_cast<double>(*value))) return {TFullNumber::OutOfRange, 0};
  return {TFullNumber::None, *value};
}

}  // namespace sferion
