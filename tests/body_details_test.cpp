/*
 * Checks how a body's surroundings and orbit are worked out and then written for the window.
 * PrimaryOf picks the body a given one orbits, and BoundPair decides whether two bodies hold each
 * other. DetailsOf gathers mass, radius, place and speed in a frame, the orbit about the primary,
 * and the nearest body. The Format functions, FigureFormFor and DetailsRows turn those numbers
 * into text with units and the language's decimal and thousands separators. Most cases start from
 * SolarSystem, indexed by the enum beside it, and the text tests feed DetailsOf's results straight
 * into DetailsRows.
 */
#include "model/body_details.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "data/body_details_text.h"
#include "model/advance_bodies.h"
#include "model/astronomical_units.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

// The Sun, the Earth, the Moon, Mars and Jupiter in one plane, each on a roughly circular
// orbit at the distance and speed it has.
enum : std::size_t { Sun, Earth, Moon, Mars, Jupiter };
// Every body here goes round counter-clockwise about +z: the Earth at +x moves +y, Mars at −x
// moves −y, and Jupiter at +y moves −x. The Moon carries the Earth's speed plus 1022 m/s, so it
// moves at 1022 m/s about the Earth.
TAstrels SolarSystem() {
  return {
      MakeBody(1.989e30f, {0, 0, 0}, {0, 0, 0}, 6.957e8f),
      MakeBody(5.972e24f, {1.496e11f, 0, 0}, {0, 29780, 0}, 6.371e6f),
      MakeBody(7.342e22f, {1.496e11f + 3.844e8f, 0, 0}, {0, 29780 + 1022, 0}, 1.737e6f),
      MakeBody(6.417e23f, {-2.279e11f, 0, 0}, {0, -24070, 0}, 3.39e6f),
      MakeBody(1.898e27f, {0, 7.785e11f, 0}, {-13070, 0, 0}, 6.99e7f),
  };
}

TEST(PrimaryOf, IsTheNearestHeavierBoundBodyElseTheHeaviest) {
  const TAstrels solar = SolarSystem();
  // Two equal stars about their middle, and a light body far out bound to neither alone.
  const float starMass = 1e30f;
  // Each star circles the middle at half the separation, so it moves at half the relative circular
  // speed sqrt(G·2m/d). For m = 1e30 kg and d = 2e11 m that is sqrt(6.674e8)/2, about 12,900 m/s.
  const float binarySpeed = static_cast<float>(std::sqrt(GravitationalConstant * 2 * starMass / 2e11) / 2);
  // At 1e14 m the escape speed from both stars together is about 1.6 km/s, so 30 km/s leaves the
  // third body bound to neither.
  const TAstrels binary = {MakeBody(starMass, {-1e11f, 0, 0}, {0, -binarySpeed, 0}),
                           MakeBody(starMass, {1e11f, 0, 0}, {0, binarySpeed, 0}),
                           MakeBody(1e20f, {0, 1e14f, 0}, {3e4f, 0, 0})};
  // A body passing close to Jupiter far faster than either of the two could hold it.
  TAstrels flyby = solar;
  // At 1e9 m Jupiter's escape speed is about 16 km/s, and the Sun's is about 18 km/s at Jupiter's
  // distance. At 200 km/s neither holds the body, so the choice falls back to the heaviest. It is
  // index 5, just past the five bodies of SolarSystem.
  flyby.push_back(MakeBody(1e15f, {0, 7.785e11f + 1e9f, 0}, {2e5f, 0, 0}));
  TAstrels broken = solar;
  // With the Earth's place not a number, the Moon's case expects the Earth to be passed over as a
  // candidate.
  broken[Earth].P.X = NAN;  // after a meeting
  struct Case {
    const char* what;
    const TAstrels& bodies;
    std::size_t index;
    std::optional<std::size_t> primary;
  };
  // The Sun has no heavier body to be bound to, so it goes with the heaviest other body, Jupiter.
  // An index past the end gives no primary.
  const Case cases[] = {
      {"the Moon goes with the Earth", solar, Moon, Earth},
      {"the Earth with the Sun, not its Moon", solar, Earth, Sun},
      {"Mars with the Sun", solar, Mars, Sun},
      {"Jupiter with the Sun", solar, Jupiter, Sun},
      {"the Sun, bound to nothing heavier, with the heaviest other", solar, Sun, Jupiter},
      {"each star of an equal binary with the other", binary, 0, 1},
      {"and the other with the first", binary, 1, 0},
      {"a light body bound to neither alone: the heaviest, the earlier of equals", binary, 2, 0},
      {"a fast flyby with the heaviest, not the nearest", flyby, 5, Sun},
      {"the Moon with the Sun once the Earth is no number", broken, Moon, Sun},
      {"one body alone has none", TAstrels{solar[Sun]}, 0, std::nullopt},
      {"no such body", solar, 7, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PrimaryOf(c.bodies, c.index), c.primary);
  }
}

TEST(BoundPair, FollowsTheSignOfTheTwoBodyEnergy) {
  const float mass = 1e24f, distance = 1e9f;
  // Escape speed for the pair as a whole: sqrt(2·G·2m/d), with m = 1e24 kg and d = 1e9 m, about
  // 517 m/s. Speeds 1% either side of it bracket the point where the two-body energy changes sign.
  const double escape = std::sqrt(2 * GravitationalConstant * 2 * mass / distance);
  const TAstrel at = MakeBody(mass, {0, 0, 0});
  EXPECT_TRUE(BoundPair(at, MakeBody(mass, {distance, 0, 0}, {0, float(escape * 0.99), 0})));
  EXPECT_FALSE(BoundPair(at, MakeBody(mass, {distance, 0, 0}, {0, float(escape * 1.01), 0})));
  EXPECT_FALSE(BoundPair(MakeBody(0, {0, 0, 0}), MakeBody(0, {distance, 0, 0})));  // no mass, no pull
  // At zero separation the pull has no bottom, and even 1e6 m/s is expected to count as bound.
  EXPECT_TRUE(BoundPair(at, MakeBody(mass, {0, 0, 0}, {1e6f, 0, 0})));             // at one place
}

TEST(DetailsOf, ACircularOrbitHasNoEccentricityAndKeplersPeriod) {
  const long double centralMass = 2e30L, radius = 1e11L;
  const long double mu = GravitationalParameter(centralMass, 1e3L);
  // The circular speed sqrt(mu/r) for the same parameter that DetailsOf is expected to use, so the
  // eccentricity should come out near zero.
  const float speed = static_cast<float>(std::sqrt(mu / radius));
  // The third body is light and lies 5e8 m further out at the same velocity, so it is the nearest
  // to body 1 without disturbing its orbit much. The exact equality further down expects the
  // distance to be taken from the stored single-precision places.
  const TAstrels bodies = {MakeBody(float(centralMass), {0, 0, 0}),
                           MakeBody(1e3f, {float(radius), 0, 0}, {0, speed, 0}),
                           MakeBody(1, {float(radius) + 5e8f, 0, 0}, {0, speed, 0})};
  // The empty state vector is the world frame, at rest at the origin.
  const TBodyDetails details = DetailsOf(bodies, 1, {});
  ASSERT_EQ(details.Primary, 0u);
  EXPECT_TRUE(details.Bound);
  EXPECT_TRUE(details.Closed);
  const TOrbitalElements& elements = details.Orbit.Elements;
  EXPECT_LT(elements.Eccentricity, 1e-6L);
  EXPECT_NEAR(elements.SemiMajorAxis / radius, 1, 1e-6);
  const long double kepler = 2 * PiL * std::sqrt(radius * radius * radius / mu);
  EXPECT_NEAR(details.Orbit.Period / kepler, 1, 2e-6);
  EXPECT_NEAR(elements.Inclination, 0, 1e-12);
  EXPECT_NEAR(Magnitude(details.FromPrimary.Position), radius, radius * 1e-7);
  EXPECT_NEAR(Magnitude(details.FromPrimary.Velocity), speed, 1e-9);
  EXPECT_EQ(details.Nearest, 2u);
  EXPECT_EQ(details.NearestDistance, double(bodies[2].P.X) - double(bodies[1].P.X));
}

TEST(DetailsOf, MeasuresPlaceAndSpeedFromTheFrame) {
  const TAstrels solar = SolarSystem();
  // A frame sitting on the Earth and moving with it, so the Moon's place and speed in it are
  // measured from the Earth.
  const TStateVector earth = {{1.496e11L, 0, 0}, {0, 29780, 0}};
  const TBodyDetails moon = DetailsOf(solar, Moon, earth);
  EXPECT_EQ(moon.Mass, solar[Moon].M);
  EXPECT_EQ(moon.Radius, solar[Moon].R);
  EXPECT_NEAR(Magnitude(moon.InFrame.Position), 3.844e8L, 1e5L);  // the single's rounding at 1 au
  EXPECT_NEAR(Magnitude(moon.InFrame.Velocity), 1022, 1e-2);
  EXPECT_EQ(moon.Nearest, Earth);
  EXPECT_TRUE(moon.Closed);
  EXPECT_NEAR(moon.Orbit.Period / Day, 27.3, 2.0);  // a slightly eccentric month
  const TBodyDetails inWorld = DetailsOf(solar, Moon, {});
  EXPECT_NEAR(Magnitude(inWorld.InFrame.Velocity), 29780 + 1022, 1e-2);
}

TEST(DetailsOf, AnOpenOrbitIsNotClosed) {
  // The escape speed at 1e11 m from 2e30 kg is about 51.7 km/s. At 100 km/s the orbit is
  // hyperbolic, so its eccentricity exceeds 1.
  const TAstrels flyby = {MakeBody(2e30f, {0, 0, 0}), MakeBody(1, {1e11f, 0, 0}, {0, 1e5f, 0})};
  const TBodyDetails details = DetailsOf(flyby, 1, {});
  EXPECT_EQ(details.Primary, 0u);
  EXPECT_FALSE(details.Bound);
  EXPECT_FALSE(details.Closed);
  EXPECT_GT(details.Orbit.Elements.Eccentricity, 1);
}

TEST(DetailsText, ReadableUnitsForEachSize) {
  TDetailsWords english;
  // The singular and plural sit on either side of the bar. Only the year words are set, so the
  // English case below reads "years".
  english.Year = "year|years";
  struct Case {
    std::string shown, expected;
  };
  // The cases mark where the units change: the au at planetary distances, km below, m/s below 1
  // km/s, days under a thousand, hours for short periods, and years beyond. The Russian year word
  // follows the last digits: 1234 takes "года", 1235 "лет", 4321 "год".
  const Case cases[] = {
      {FormatLength(AstronomicalUnit, RussianNumbers), "1,000 а.е."},
      {FormatLength(5.2 * AstronomicalUnit, EnglishNumbers), "5.200 а.е."},
      {FormatLength(3.844e8, RussianNumbers), "384\u202F400 км"},
      {FormatLength(3.844e8, EnglishNumbers), "384,400 км"},
      {FormatLength(1.737e6, RussianNumbers), "1737 км"},
      {FormatLength(500, RussianNumbers), "0,5000 км"},
      {FormatLength(0, RussianNumbers), "0 км"},
      {FormatLength(NAN, RussianNumbers), "—"},
      {FormatSpeed(29780, RussianNumbers), "29,78 км/с"},
      {FormatSpeed(500, RussianNumbers), "500,0 м/с"},
      {FormatPeriod(27.32L * Day, RussianNumbers), "27,32 сут"},
      {FormatPeriod(999 * Day, RussianNumbers), "999,0 сут"},
      {FormatPeriod(11.862L * 365.25L * Day, RussianNumbers), "11,86 года"},
      {FormatPeriod(3.76L * 365.25L * Day, RussianNumbers), "3,760 года"},
      {FormatPeriod(1234.4L * 365.25L * Day, RussianNumbers), "1234 года"},
      {FormatPeriod(1235.4L * 365.25L * Day, RussianNumbers), "1235 лет"},
      {FormatPeriod(4321.4L * 365.25L * Day, RussianNumbers), "4321 год"},
      {FormatPeriod(12345L * 365.25L * Day, EnglishNumbers, english), "12,345 years"},
      {FormatPeriod(7200, RussianNumbers), "2,000 ч"},
      {FormatMass(SunMass, RussianNumbers), "1,000 M☉"},
      {FormatMass(EarthMass, RussianNumbers), "1,000 M⊕"},
      {FormatMass(1e20, RussianNumbers), "1,000e+20 кг"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

// Fixed digits up to a million of the unit, an exponent beyond: a value of 1e30 m in au would
// have nineteen digits and run off the window.
TEST(DetailsText, HugeValuesTakeAnExponent) {
  // Each form is an exponent flag and a count of decimals, giving about four significant figures:
  // 1.5 gets 3 and 999.9 gets 1. From 1000 to 999999 no decimals are shown, from a million on the
  // exponent takes 3 decimals, and zero, infinity and NaN get plain figures.
  const struct {
    double size;
    TFigureForm form;
  } forms[] = {
      {0, {false, 0}},     {0.012345, {false, 5}}, {1.5, {false, 3}},      {999.9, {false, 1}},
      {1000, {false, 0}},  {999999, {false, 0}},   {1e6, {true, 3}},       {6.7e18, {true, 3}},
      {3.4e38, {true, 3}}, {1e-9, {false, 6}},     {INFINITY, {false, 0}}, {NAN, {false, 0}},
  };
  for (const auto& f : forms) EXPECT_EQ(FigureFormFor(f.size), f.form) << f.size;

  struct Case {
    std::string shown, expected;
  };
  // 1e30 m over an au of 1.496e11 m is 6.685e18 au; 3e38 m/s is 3e35 km/s; 3.4e38 kg over the
  // Sun's 1.989e30 is 1.709e8.
  const Case cases[] = {
      {FormatLength(1e30, RussianNumbers), "6,685e+18 а.е."},
      {FormatLength(-1e30, EnglishNumbers), "-6.685e+18 а.е."},
      {FormatLength(999999 * AstronomicalUnit, RussianNumbers), "999\u202F999 а.е."},
      {FormatLength(999999 * AstronomicalUnit, EnglishNumbers), "999,999 а.е."},
      {FormatLength(1e6 * AstronomicalUnit, RussianNumbers), "1,000e+06 а.е."},
      {FormatSpeed(3e38, RussianNumbers), "3,000e+35 км/с"},
      {FormatMass(3.4e38, RussianNumbers), "1,709e+08 M☉"},
      {FormatPeriod(1e30, RussianNumbers), "3,169e+22 года"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);

  // The position's components in one form, a zero among them written 0.
  const TAstrels far = {MakeBody(1.989e30f, {1e30f, 0, -2e29f}, {0, 0, 0}, 6.957e8f),
                        MakeBody(5.972e24f, {-1e30f, 1.496e11f, 0}, {0, 3e4f, 0}, 6.371e6f)};
  for (const TDetailsRow& row : DetailsRows(DetailsOf(far, 0, {}), {"А", "Б"}, RussianNumbers)) {
    if (row.Title == "Положение x, y, z") {
      // The Sun's own place in the world frame. The largest component sets the exponent form for
      // all three, and its zero y is written 0.
      EXPECT_EQ(row.Value, "(6,685e+18; 0; -1,337e+18) а.е.");
    }
    // No number on the window runs longer than four digits and an exponent can hold.
    for (std::size_t at = 0, run = 0; at < row.Value.size(); ++at) {
      // Any non-digit ends the run, so group separators, decimal commas and the exponent's sign
      // all reset it. A fixed au figure for 1e30 m would run to nineteen digits and fail here.
      run = std::isdigit(static_cast<unsigned char>(row.Value[at])) ? run + 1 : 0;
      EXPECT_LE(run, 7u) << row.Title << ": " << row.Value;
    }
  }
}

TEST(DetailsText, RowsTellTheOrbitOrThatItIsNotClosed) {
  const TAstrels solar = SolarSystem();
  const std::vector<std::string> names = {"Солнце", "Земля", "Луна", "Марс", "Юпитер"};
  // Gives the row with that title, or nothing, so the test can also check that rows are left out.
  auto value = [](const std::vector<TDetailsRow>& rows, const std::string& title) -> std::optional<TDetailsRow> {
    for (const TDetailsRow& row : rows)
      if (row.Title == title) return row;
    return std::nullopt;
  };
  const std::vector<TDetailsRow> earth = DetailsRows(DetailsOf(solar, Earth, {}), names, RussianNumbers);
  EXPECT_EQ(value(earth, "Главное тело")->Value, "Солнце");
  EXPECT_EQ(value(earth, "Расстояние до него")->Value, "1,000 а.е.");
  // The Sun sits at the origin, so the exact distance is the Earth's x: eight decimals in
  // scientific form, with the first point turned to the Russian comma.
  char exact[32];
  std::snprintf(exact, sizeof exact, "%.8e", double(solar[Earth].P.X));
  std::string exactText = exact;
  exactText.replace(exactText.find('.'), 1, ",");
  EXPECT_EQ(value(earth, "Расстояние до него")->Exact, exactText + " м");
  EXPECT_EQ(value(earth, "Положение x, y, z")->Value, "(1,000; 0,000; 0,000) а.е.");
  EXPECT_EQ(value(earth, "Скорость")->Value, "29,78 км/с");
  EXPECT_EQ(value(earth, "Эксцентриситет e")->Value.substr(0, 4), "0,00");
  EXPECT_EQ(value(earth, "Наклонение i")->Value, "0,00°");
  // A year is about 365 days, written with four figures such as "365,2". The unit therefore starts
  // at the fifth character.
  EXPECT_EQ(value(earth, "Период")->Value.substr(0, 2), "36");  // about a year, in days
  EXPECT_EQ(value(earth, "Период")->Value.substr(5), " сут");
  // The nearest row gives the distance in whole kilometres, grouped the way ReadableNumber groups
  // it.
  const double moonKm = (double(solar[Moon].P.X) - double(solar[Earth].P.X)) / 1000;
  EXPECT_EQ(value(earth, "Ближайшее тело")->Value,
            "Луна, " + ReadableNumber(std::llround(moonKm), RussianNumbers) + " км");
  EXPECT_FALSE(value(earth, "Орбита"));

  TAstrels fast = solar;
  // The Sun's escape speed at Mars's distance is about 34 km/s. At 100 km/s Mars is unbound, so
  // its rows say so and drop the period and the semi-major axis.
  fast[Mars].V.Y = -1e5f;  // far past the Sun's escape speed
  const std::vector<TDetailsRow> mars = DetailsRows(DetailsOf(fast, Mars, {}), names, RussianNumbers);
  EXPECT_EQ(value(mars, "Главное тело")->Value, "Солнце (не связано с ним)");
  EXPECT_EQ(value(mars, "Орбита")->Value, "не замкнута");
  EXPECT_FALSE(value(mars, "Период"));
  EXPECT_FALSE(value(mars, "Большая полуось a"));
}

}  // namespace
