// The number texts and their grammar under libFuzzer. The first byte picks the decimal
// separator; the rest is a text as a user might type it into a cell. Its first four bytes
// are also taken as the bits of a single, so that every value, not only those a text
// reaches, passes through both formats.
//
// What must hold:
//  - ParseNumber, TryParseNumber and IsNumberText agree on every text;
//  - a value read has the sign its text shows; spaces around the text change nothing, a
//    minus put before it negates the value, and another separator written in place of the
//    chosen one reads the same;
//  - the three-digit text is the exact value rounded half away from zero (the digits the C
//    library prints with every digit exact), and reading it back shows the same text;
//  - the general text (the tooltip of a kept cell) reads back to the very same single,
//    a zero aside, which it shows unsigned;
//  - a text the grammar reads has no unit and reads the same in a cell of every quantity;
//    with " km" after it, it reads as a thousand times its extended value rounded once, in a
//    length cell only, where it is written in full and that single is finite, and not at all
//    otherwise;
//  - a text written in full (ReadFullNumber) is one the grammar reads, to the same value.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "data/number_text.h"
#include "data/unit_text.h"
#include "model/fp_environment.h"

using namespace sferion;

namespace {

constexpr std::string_view Separators[] = {".", ",", "\xD9\xAB"};  // the last is the Arabic one, two bytes

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "number_text_fuzz: %s\n", what);
  std::abort();
}

std::uint32_t Bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

bool SameBits(std::optional<float> a, std::optional<float> b) {
  return a.has_value() == b.has_value() && (!a || Bits(*a) == Bits(*b));
}

std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at).starts_with(from)) {
      result += to;
      at += from.size();
    } else {
      result += text[at++];
    }
  }
  return result;
}

// "%5.3e" worked out independently: glibc prints the exact decimal expansion (a single has
// at most 112 significant digits), and the fourth digit alone decides a rounding away from
// zero.
std::string ExpectedNumberText(float value, std::string_view separator) {
  if (std::isnan(value)) return "  NAN";
  if (std::isinf(value)) return value > 0 ? "  INF" : " -INF";
  std::string digits = "000";
  int exponent = 0;
  if (value != 0) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "%.119Le", std::fabs(static_cast<long double>(value)));
    const char* e = std::strchr(buffer, 'e');
    exponent = std::atoi(e + 1);
    digits = {buffer[0], buffer[2], buffer[3]};
    if (buffer[4] >= '5') {
      int at = 2;
      while (at >= 0 && digits[at] == '9') digits[at--] = '0';
      if (at >= 0) {
        ++digits[at];
      } else {
        digits = "100";
        ++exponent;
      }
    }
  }
  char exponentText[8];
  std::snprintf(exponentText, sizeof exponentText, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return (std::signbit(value) ? "-" : "") + digits.substr(0, 1) + std::string(separator) + digits.substr(1) +
         exponentText;
}

void CheckValue(float value, std::string_view separator) {
  const std::string text = FormatNumberText(value, separator);
  Require(text == ExpectedNumberText(value, separator), "the three-digit text is not the value rounded");
  const std::optional<float> shown = TryParseNumber(text, separator);
  Require(shown.has_value(), "the three-digit text does not read back");
  Require(FormatNumberText(*shown, separator) == text, "the three-digit text read back shows another text");

  const std::string general = FormatGeneralNumberText(value, separator);
  const std::optional<float> exact = TryParseNumber(general, separator);
  Require(exact.has_value(), "the general text does not read back");
  if (std::isnan(value))
    Require(std::isnan(*exact), "the general text of a not-a-number reads as a number");
  else if (value == 0)
    Require(SameBits(exact, 0.0f), "the general text of a zero reads as something else");
  else
    Require(SameBits(exact, value), "the general text reads back to another single");
}

void CheckUnits(std::string_view text, std::string_view separator, std::optional<float> value) {
  for (TQuantity quantity : {TQuantity::Mass, TQuantity::Length, TQuantity::Speed})
    if (value)
      Require(SameBits(TryParseQuantity(text, quantity, separator), value), "a plain number reads otherwise in a cell");
  if (!value) return;
  Require(!ReadNumberWithUnit(text, separator), "a plain number reads as one with a unit");
  const std::string kilometres = std::string(text) + " km";
  const TFullNumber full = ReadFullNumber(text, separator);
  std::optional<float> expected;
  if (full.Fault == TFullNumber::None) {
    Require(full.Value == *TryParseExtended(text, separator), "a number written in full reads otherwise");
    if (const float metres = static_cast<float>(full.Value * 1000); std::isfinite(metres)) expected = metres;
  }
  Require(SameBits(TryParseQuantity(kilometres, TQuantity::Length, separator), expected),
          "a number of kilometres is not a thousand metres rounded once, or not refused");
  Require(!TryParseQuantity(kilometres, TQuantity::Mass, separator), "a length reads as a mass");
}

void CheckText(std::string_view text, std::string_view separator) {
  const std::optional<float> value = TryParseNumber(text, separator);
  Require(ReadFullNumber(text, separator).Fault != TFullNumber::None || value,
          "a number written in full is not one the grammar reads");
  Require(IsNumberText(text, separator) == value.has_value(), "IsNumberText disagrees with TryParseNumber");
  try {
    const float parsed = ParseNumber(text, separator);
    Require(SameBits(parsed, value), "ParseNumber reads another value than TryParseNumber");
  } catch (const ConvertError&) {
    Require(!value, "ParseNumber refuses a text that TryParseNumber reads");
  }

  const std::string padded = "  " + std::string(text) + " ";
  Require(SameBits(TryParseNumber(padded, separator), value), "spaces around the text change its reading");

  const std::string_view other = separator == "." ? "," : ".";
  if (text.find(other) == std::string_view::npos)
    Require(SameBits(TryParseNumber(Replaced(text, separator, other), other), value),
            "another separator in the same place reads differently");

  CheckUnits(text, separator, value);

  const std::size_t first = text.find_first_not_of(' ');
  if (!value || std::isnan(*value)) return;
  Require(std::signbit(*value) == (text[first] == '-'), "the value has not the sign its text shows");
  if (text[first] != '-' && text[first] != '+') {
    std::string negated(text);
    negated.insert(first, 1, '-');
    Require(SameBits(TryParseNumber(negated, separator), -*value), "a minus before the text does not negate it");
  }
  CheckValue(*value, separator);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetFloatingPointEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view separator = Separators[data[0] % std::size(Separators)];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.size() >= sizeof(float)) {
    float value;
    std::memcpy(&value, text.data(), sizeof value);
    CheckValue(value, separator);
  }
  CheckText(text, separator);
  return 0;
}
