#include "data/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace sferion;

namespace {

std::string Label(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// The ticks the plots showed unevenly before (a time axis of 37.4 days, an energy error of
// 1.4e-05, a distance axis from below zero) and the empty plot's span.
TEST(AxisTicks, RoundStepsWholeEndsShortLabels) {
  struct Case {
    double low, high;
    int most;
    double step, axisLow, axisHigh;
    std::string lastLabel;
  };
  const Case cases[] = {
      {0, 37.4, 5, 10, 0, 40, "40"},
      {0, 13.9, 5, 5, 0, 15, "15"},
      {0, 1.4e-05, 4, 5e-06, 0, 1.5e-05, "1.5e-05"},
      {0, 2.56e12, 4, 1e12, 0, 3e12, "3e+12"},
      {0, 1, 5, 0.2, 0, 1, "1"},
      {0, 0.3, 5, 0.1, 0, 0.3, "0.3"},
      {1.29e11, 2.56e12, 4, 1e12, 0, 3e12, "3e+12"},
      {7.0e11, 7.2e11, 4, 5e9, 7e11, 7.2e11, "7.2e+11"},
      {0, 0, 5, 0.2, 0, 1, "1"},    // nothing to show yet
      {0, NAN, 5, 0.2, 0, 1, "1"},  // no number to show
  };
  for (const Case& c : cases) {
    const TAxisTicks ticks = RoundTicks(c.low, c.high, c.most);
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
    EXPECT_DOUBLE_EQ(c.step, ticks.Step);
    EXPECT_DOUBLE_EQ(c.axisLow, ticks.Low);
    EXPECT_DOUBLE_EQ(c.axisHigh, ticks.High);
    EXPECT_LE((ticks.High - ticks.Low) / ticks.Step, c.most + 1e-9);
    EXPECT_EQ(c.lastLabel, Label(ticks.High, ticks.Digits));
    // Neighbouring labels differ: the digits reach the step's place.
    EXPECT_NE(Label(ticks.High, ticks.Digits), Label(ticks.High - ticks.Step, ticks.Digits));
  }
}

// Every tick is labelled with its true value, however small or large: a momentum change of
// 2e-19 reads in units of 1e-19, not as 0.25 or 0.75, and the decimal separator is the
// readout's.
TEST(AxisTicks, LabelsAreTrueValuesAtAnyMagnitude) {
  struct Case {
    double low, high;
    int most;
    const TNumberStyle& numbers;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {0, 2.02e-19, 5, EnglishNumbers, {"0", "5e-20", "1e-19", "1.5e-19", "2e-19", "2.5e-19"}},
      {0, 2.02e-19, 5, RussianNumbers, {"0", "5e-20", "1e-19", "1,5e-19", "2e-19", "2,5e-19"}},
      {0, 0.3, 5, RussianNumbers, {"0", "0,1", "0,2", "0,3"}},
      {-0.3, 0.25, 5, EnglishNumbers, {"-0.4", "-0.2", "0", "0.2", "0.4"}},
      {3.843e8, 3.849e8, 3, RussianNumbers, {"3,842e+08", "3,844e+08", "3,846e+08", "3,848e+08", "3,85e+08"}},
      {0, 37.4, 5, EnglishNumbers, {"0", "10", "20", "30", "40"}},
      {0, 2.56e12, 4, EnglishNumbers, {"0", "1e+12", "2e+12", "3e+12"}},
      // Thousands set apart as the language sets them.
      {0, 37400, 4, EnglishNumbers, {"0", "10,000", "20,000", "30,000", "40,000"}},
      {0, 37400, 4, RussianNumbers, {"0", "10\u202F000", "20\u202F000", "30\u202F000", "40\u202F000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high) + " with " + std::string(c.numbers.Decimal));
    const TAxisTicks ticks = RoundTicks(c.low, c.high, c.most);
    std::vector<std::string> labels;
    for (const double value : TickValues(ticks)) labels.push_back(TickLabel(value, ticks.Digits, c.numbers));
    EXPECT_EQ(c.labels, labels);
  }
}

TEST(AxisTicks, DecadesCoverTheRangeWithFewLabels) {
  struct Case {
    double low, high;
    int most;
    int first, last, every;
  };
  const Case cases[] = {
      {3e-9, 2e-6, 6, -9, -5, 1},  // a few decades, each labelled
      {1e-12, 4e2, 6, -12, 3, 3},  // cluster-254's fifteen decades
      {2e-5, 3e-5, 6, -5, -4, 1},  // within one decade: at least one shown
      {1e-5, 1e-5, 6, -5, -4, 1},  // a single value
      {0, 1, 6, -16, 0, 4},        // nothing to show: the empty plot's decades
      {1e-300, 1e300, 6, -300, 300, 150},
  };
  for (const Case& c : cases) {
    const TDecades decades = DecadeTicks(c.low, c.high, c.most);
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
    EXPECT_EQ(c.first, decades.First);
    EXPECT_EQ(c.last, decades.Last);
    EXPECT_EQ(c.every, decades.Every);
    EXPECT_LE(decades.First, std::floor(std::log10(c.low > 0 ? c.low : 1e-16)));
    EXPECT_LE((decades.Last - decades.First) / decades.Every + 1, c.most);
  }
}

}  // namespace
