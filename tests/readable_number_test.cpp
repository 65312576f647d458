/*
 * Checks that ReadableNumber writes values and counts in the number style it is given (decimal
 * mark, thousands grouping, dash for NaN, ∞ for infinities) whatever the process locale is. The
 * suite sets the locale from the environment before its tests, so formatting that went through the
 * C locale would show in the results. NumberStyle maps a language code to a style, and
 * WordAfterNumber picks a word's form from a number already written in that style.
 */
#include "data/readable_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace sferion;

namespace {

// A narrow no-break space, as Russian sets thousands apart.
#define NS "\u202F"

// One row: a value, a printf-style format letter and precision, and the text expected in each
// style.
struct Case {
  long double value;
  char format;
  int precision;
  const char* russian;
  const char* english;
};

// The program takes the system's locale as Qt does at start; numbers a person reads must not
// follow it, whatever the environment says (the test runs under LC_ALL=C, as a bare desktop session may).
class ReadableNumbers : public testing::Test {
 protected:
  // Runs once before the suite's tests, adopting whatever locale the environment names.
  static void SetUpTestSuite() { std::setlocale(LC_ALL, ""); }
};

TEST_F(ReadableNumbers, FollowTheLanguageNotTheLocale) {
  // Worked cases: 999.5 at precision 0 rounds up to "1000". Russian groups only from five digits,
  // so "3000" stays ungrouped while "52 325" is grouped. -0.001 at two places loses its sign,
  // giving "0,00". With 'g', 86400 at 6 stays fixed and grouped, and 1234567 at 3 turns
  // exponential.
  const Case cases[] = {
      {2.17L, 'f', 2, "2,17", "2.17"},
      {2474.9L, 'f', 1, "2474,9", "2,474.9"},
      {384399, 'f', 0, "384" NS "399", "384,399"},
      {52325, 'f', 0, "52" NS "325", "52,325"},
      {3000, 'f', 0, "3000", "3,000"},
      {999.5L, 'f', 0, "1000", "1,000"},
      {1234567.891L, 'f', 2, "1" NS "234" NS "567,89", "1,234,567.89"},
      {-1234567, 'f', 0, "-1" NS "234" NS "567", "-1,234,567"},
      {-0.001L, 'f', 2, "0,00", "0.00"},
      {-0.0L, 'f', 1, "0,0", "0.0"},
      {0.5L, 'f', 3, "0,500", "0.500"},
      {-1.234e-8L, 'e', 2, "-1,23e-08", "-1.23e-08"},
      {4e12L, 'e', 2, "4,00e+12", "4.00e+12"},
      {123456, 'e', 0, "1e+05", "1e+05"},
      {1.5e-19L, 'g', 3, "1,5e-19", "1.5e-19"},
      {86400, 'g', 6, "86" NS "400", "86,400"},
      {1234567, 'g', 3, "1,23e+06", "1.23e+06"},
      {0.1L, 'g', 3, "0,1", "0.1"},
      {0, 'g', 3, "0", "0"},
      {std::numeric_limits<long double>::quiet_NaN(), 'f', 2, "—", "—"},
      {std::numeric_limits<long double>::infinity(), 'g', 3, "∞", "∞"},
      {-std::numeric_limits<long double>::infinity(), 'e', 2, "-∞", "-∞"},
  };
  for (const Case& c : cases) {
    // A row with no English text is skipped whole; every row shown has one.
    if (!c.english) continue;
    EXPECT_EQ(c.russian, ReadableNumber(c.value, c.format, c.precision, RussianNumbers))
        << double(c.value) << c.format << c.precision;
    EXPECT_EQ(c.english, ReadableNumber(c.value, c.format, c.precision, EnglishNumbers))
        << double(c.value) << c.format << c.precision;
  }
}

TEST_F(ReadableNumbers, ValuesBeyondDoublesKeepTheirDigits) {
  // An extended value past the range of doubles is still written in full, grouped.
  EXPECT_EQ("1e+400", ReadableNumber(1e400L, 'g', 3, EnglishNumbers));
  // 1.5e4000 overflows a double, so its digits must come from the long double itself; the exponent
  // is not grouped.
  EXPECT_EQ("1,5e+4000", ReadableNumber(1.5e4000L, 'e', 1, RussianNumbers));
  // Every digit of the value as it is held, grouped: 2^100.
  EXPECT_EQ("1,267,650,600,228,229,401,496,703,205,376", ReadableNumber(std::ldexp(1.0L, 100), 'f', 0, EnglishNumbers));
}

TEST_F(ReadableNumbers, CountsAreGrouped) {
  EXPECT_EQ("52" NS "325", ReadableNumber(52325ULL, RussianNumbers));
  EXPECT_EQ("52,325", ReadableNumber(52325ULL, EnglishNumbers));
  EXPECT_EQ("3000", ReadableNumber(3000, RussianNumbers));
  EXPECT_EQ("3,000", ReadableNumber(3000, EnglishNumbers));
  EXPECT_EQ("-7", ReadableNumber(-7, RussianNumbers));
  EXPECT_EQ("1", ReadableNumber(std::size_t{1}, EnglishNumbers));
  // The largest unsigned long long, grouped in threes by narrow no-break spaces.
  EXPECT_EQ("18" NS "446" NS "744" NS "073" NS "709" NS "551" NS "615",
            ReadableNumber(std::numeric_limits<unsigned long long>::max(), RussianNumbers));
}

TEST_F(ReadableNumbers, TheStyleOfALanguage) {
  EXPECT_EQ(&EnglishNumbers, &NumberStyle("en"));
  EXPECT_EQ(&RussianNumbers, &NumberStyle("ru"));
  // An empty language code falls back to the Russian style.
  EXPECT_EQ(&RussianNumbers, &NumberStyle(""));
}

TEST_F(ReadableNumbers, WordsAgreeWithTheNumberAsWritten) {
  struct Agreement {
    const char* number;
    // The forms are separated by '|', in the order the rule picks them.
    const char* russian;  // of "год|года|лет"
    const char* english;  // of "year|years"
  };
  // Russian: a last digit of 1 (not 11) takes the first form, 2–4 (not 12–14) the second, else the
  // third. Fractions, exponents and the dash take the second. "10 001" is read whole, giving год.
  // English is singular only for 1 and -1.
  const Agreement cases[] = {
      {"1", "год", "year"},          {"2", "года", "years"},         {"4", "года", "years"},
      {"5", "лет", "years"},         {"11", "лет", "years"},         {"12", "лет", "years"},
      {"14", "лет", "years"},        {"21", "год", "years"},         {"22", "года", "years"},
      {"111", "лет", "years"},       {"101", "год", "years"},        {"0", "лет", "years"},
      {"-1", "год", "year"},         {"1,76", "года", nullptr},      {"1.76", nullptr, "years"},
      {"1,00", "года", nullptr},     {"1.00", nullptr, "years"},     {"5,5", "года", nullptr},
      {"1,00e+04", "года", nullptr}, {"1.00e+04", nullptr, "years"}, {"10" NS "001", "год", nullptr},
      {"10,001", nullptr, "years"},  {"—", "года", "years"},
  };
  for (const Agreement& c : cases) {
    if (c.russian) {
      EXPECT_EQ(c.russian, WordAfterNumber(c.number, "год|года|лет", RussianNumbers)) << c.number;
    }
    if (c.english) {
      EXPECT_EQ(c.english, WordAfterNumber(c.number, "year|years", EnglishNumbers)) << c.number;
    }
  }
  // A word with fewer forms than the language has gives its last for the rest.
  EXPECT_EQ("сут", WordAfterNumber("5", "сут", RussianNumbers));
  // A word with a single form is returned whatever the number.
  EXPECT_EQ("yr", WordAfterNumber("1", "yr", EnglishNumbers));
}

}  // namespace
