#include "data/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/fp_environment.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

struct TextCase {
  float value;
  const char* text;
};

TEST(NumberText, ThreeSignificantDigitsWithAThreeDigitExponent) {
  SetFloatingPointEnvironment();
  const TextCase cases[] = {
      {0.0f, "0.00E+000"},
      {6.67e-11f, "6.67E-011"},
      {-1.5e11f, "-1.50E+011"},
      {1.125f, "1.13E+000"},  // an exact half goes away from zero, not to even
      {-1.125f, "-1.13E+000"},
      {1.375f, "1.38E+000"},
      {0.125f, "1.25E-001"},  // 0.125 prints without a tie: three digits already
      {2.5e-3f, "2.50E-003"},
      {1234567.0f, "1.23E+006"},
      {9.995f, "9.99E+000"},  // the single nearest 9.995 lies below it
      {9.996f, "1.00E+001"},  // the carry moves the exponent
      {999.5f, "1.00E+003"},  // exact tie that carries
      {5.9736e24f, "5.97E+024"},
      {std::numeric_limits<float>::max(), "3.40E+038"},
      {std::numeric_limits<float>::denorm_min(), "1.40E-045"},
      {1e-40f, "1.00E-040"},
      {1.0005f, "1.00E+000"},  // the single nearest 1.0005 lies just below the half
      {100.5f, "1.01E+002"},
      {std::numeric_limits<float>::infinity(), "  INF"},
      {-std::numeric_limits<float>::infinity(), " -INF"},
      {std::numeric_limits<float>::quiet_NaN(), "  NAN"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.text, FormatNumberText(c.value, ".")) << c.value;
  EXPECT_EQ("5,97E+024", FormatNumberText(5.9736e24f, ","));
  EXPECT_EQ("0,00E+000", FormatNumberText(0, ","));
}

TEST(NumberText, RoundsTheExactValueNotTheDecimalOneTyped) {
  // A typed half is rarely a half once stored: the single nearest 2.675 is 2.67499995…,
  // and the one nearest 1.115 is 1.11500000954…
  EXPECT_EQ("2.67E+000", FormatNumberText(2.675f, "."));
  EXPECT_EQ("1.12E+000", FormatNumberText(1.115f, "."));
}

TEST(GeneralNumberText, FifteenDigitsTrailingZerosDropped) {
  const TextCase cases[] = {
      {30.0f, "30"},
      {12.5f, "12.5"},
      {0.5f, "0.5"},
      {0.1f, "0.100000001490116"},
      {std::ldexp(1.0f, -20), "9.5367431640625E-7"},
      {std::ldexp(1.0f, 50), "1.12589990684262E15"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {-45.0f, "-45"},
      {1e-4f, "9.99999974737875E-5"},  // the single just below 0.0001 switches to the exponent
      {0.00048828125f, "0.00048828125"},
      {123456789.0f, "123456792"},
      {1e15f, "999999986991104"},
      {1e16f, "1.00000002725642E16"},
      {std::numeric_limits<float>::infinity(), "INF"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), "NAN"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.text, FormatGeneralNumberText(c.value, ".")) << c.value;
  EXPECT_EQ("0,5", FormatGeneralNumberText(0.5f, ","));
}

struct ParseCase {
  const char* text;
  float value;
};

TEST(NumberParsing, AcceptsTheGrammar) {
  const ParseCase cases[] = {
      {"1.5e11", 1.5e11f},
      {"  -2.5  ", -2.5f},
      {"+7", 7.0f},
      {".", 0.0f},  // a lone separator is a zero
      {"5.", 5.0f},
      {".25", 0.25f},
      {".e5", 0.0f},  // a zero to any power
      {"-.e5", -0.0f},
      {"1E", 1.0f},  // missing exponent digits mean 0
      {"1e", 1.0f},
      {"1e+", 1.0f},
      {"1e-", 1.0f},
      {"2e-3", 2e-3f},
      {"6.67E-011", 6.67e-11f},
      {"1e00000000000005", 1e5f},  // leading zeros keep the exponent below 500
      {"1e499", std::numeric_limits<float>::infinity()},
      {"1e999", std::numeric_limits<float>::infinity()},  // within the extended range, beyond the single one
      {"-1e999", -std::numeric_limits<float>::infinity()},
      {"1e39", std::numeric_limits<float>::infinity()},
      {"-1e39", -std::numeric_limits<float>::infinity()},
      {"1e-499", 0.0f},
      {"1e-4999", 0.0f},
      {"0.000000000000000000000000000000000000000000001", 1e-45f},
      {"  INF", std::numeric_limits<float>::infinity()},
      {" -INF", -std::numeric_limits<float>::infinity()},
      {" inf ", std::numeric_limits<float>::infinity()},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Bits(c.value), Bits(ParseNumber(c.text, ".")));
  }
  EXPECT_TRUE(std::isnan(ParseNumber("  NAN", ".")));
  EXPECT_TRUE(std::isnan(ParseNumber("nan", ".")));
  EXPECT_TRUE(std::signbit(ParseNumber("-0", ".")));
  EXPECT_EQ(5.97e24f, ParseNumber("5,97E+024", ","));
}

TEST(NumberParsing, RejectsEverythingElseWithTheMessage) {
  const char* rejected[] = {
      "",       " ",    "-",   "+",   "e5",    "abc",      "1.5.2", "1,5",   "1 5",     "- 5", "1e5000", "1e4999",
      "1e4933", "0x10", "1\t", "\t1", "1e+-5", "infinity", "INF5",  "1_000", "-1e4933", "e",   ".5.",    "..",
  };
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsNumberText(text, "."));
    try {
      ParseNumber(text, ".");
      ADD_FAILURE() << "accepted";
    } catch (const ConvertError& error) {
      EXPECT_EQ(std::string("'") + text + "' is not a valid floating point value", error.what());
    }
  }
  EXPECT_FALSE(IsNumberText("5.97E+024", ","));  // a point where the user's separator is a comma
}

TEST(NumberParsing, ReadsThroughExtendedThenSingle) {
  // Rounding twice: to the 64-bit significand first, then to 24 bits. Just above the half
  // between 1 and the next single by less than the extended precision resolves, the text
  // reads as the tie and rounds to even.
  EXPECT_EQ(1.0f, ParseNumber("1.0000000596046447753906250000000000001", "."));
  EXPECT_EQ(std::nextafter(1.0f, 2.0f), ParseNumber("1.000000059604644775490625", "."));
  // The largest extended value still reads; just beyond it does not.
  EXPECT_EQ(std::numeric_limits<float>::infinity(), ParseNumber("1.18973149535723176502e4932", "."));
  EXPECT_FALSE(IsNumberText("1.2e4932", "."));
}

TEST(NumberParsing, ReadsBackEveryTextTheProgramWrites) {
  for (float value : {0.0f, -0.0f, 6.67e-11f, -1.5e11f, 3.4e38f, 1e-45f, INFINITY, -INFINITY, 0.1f, 33.3f}) {
    SCOPED_TRACE(value);
    const float shown = ParseNumber(FormatNumberText(value, ","), ",");
    EXPECT_EQ(Bits(shown), Bits(ParseNumber(FormatNumberText(shown, ","), ",")));  // stable after one rounding
    EXPECT_EQ(value, ParseNumber(FormatGeneralNumberText(value, "."), "."));       // 15 digits identify a single
  }
  EXPECT_TRUE(std::isnan(ParseNumber(FormatNumberText(NAN, "."), ".")));
}

// A number read once (a dialog's field, an option, the number before a unit) is written in
// full: where the cell's grammar guesses, it is refused, and a number beyond the range of
// doubles is told apart from one that is none.
TEST(FullNumber, TakesOnlyANumberWrittenInFull) {
  const struct {
    const char* text;
    long double value;
  } taken[] = {
      {"1", 1},      {" -2.5 ", -2.5L}, {"+.5", 0.5L},       {"5.", 5},
      {"0.5e1", 5},  {"5E-1", 0.5L},    {"1e+3", 1000},      {"1e00000000000000005", 1e5L},
      {"-0", -0.0L}, {"1e308", 1e308L}, {"1e-400", 1e-400L}, {"1.7976931348623157e308", 1.7976931348623157e308L},
  };
  for (const auto& c : taken) {
    SCOPED_TRACE(c.text);
    const TFullNumber read = ReadFullNumber(c.text, ".");
    ASSERT_EQ(TFullNumber::None, read.Fault);
    EXPECT_EQ(*TryParseExtended(c.text, "."), read.Value);  // the value the cell's grammar reads
    EXPECT_EQ(c.value, read.Value);
    EXPECT_EQ(std::signbit(c.value), std::signbit(read.Value));
  }
  EXPECT_EQ(1.5L, ReadFullNumber("1,5", ",").Value);

  const struct {
    const char* text;
    TFullNumber::TFault fault;
  } refused[] = {
      {"", TFullNumber::NotInFull},        {" ", TFullNumber::NotInFull},       {".", TFullNumber::NotInFull},
      {".e5", TFullNumber::NotInFull},     {"1e", TFullNumber::NotInFull},      {"1E", TFullNumber::NotInFull},
      {"1e+", TFullNumber::NotInFull},     {"1e-", TFullNumber::NotInFull},     {"-", TFullNumber::NotInFull},
      {"e5", TFullNumber::NotInFull},      {"nan", TFullNumber::NotInFull},     {"  NAN", TFullNumber::NotInFull},
      {"inf", TFullNumber::NotInFull},     {"-INF", TFullNumber::NotInFull},    {"1,5", TFullNumber::NotInFull},
      {"1 kg", TFullNumber::NotInFull},    {"1.5.2", TFullNumber::NotInFull},   {"1e5x", TFullNumber::NotInFull},
      {"1e309", TFullNumber::OutOfRange},  {"-1e309", TFullNumber::OutOfRange}, {"1e999", TFullNumber::OutOfRange},
      {"1e4933", TFullNumber::OutOfRange}, {"1e5000", TFullNumber::OutOfRange}, {"1.8e308", TFullNumber::OutOfRange},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.fault, ReadFullNumber(c.text, ".").Fault);
  }
}

}  // namespace
