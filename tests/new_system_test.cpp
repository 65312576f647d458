#include "tools/new_system.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "data/load_save.h"
#include "model/advance_bodies.h"
#include "model/angles.h"
#include "model/astronomical_units.h"
#include "model/body_name.h"
#include "model/conservation.h"
#include "model/orbit.h"
#include "tests/temporary_folder.h"
#include "view/camera.h"

using namespace sferion;

namespace {

class NewSystemTest : public ::testing::Test {
 protected:
  int New(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return NewSystem(args, out_, err_);
  }
  // Runs sferion-new with `args` and "-o FILE", and loads what it wrote.
  TAstrels Written(std::vector<std::string> args) {
    args.insert(args.end(), {"-o", Path()});
    EXPECT_EQ(0, New(args)) << err_.str();
    EXPECT_EQ("", err_.str());
    data_ = LoadInitialData(Path());
    return data_.Bodies;
  }
  std::string Path() const { return folder_ / "new.nb"; }

  TemporaryFolder folder_{"new-system"};
  std::ostringstream out_, err_;
  InitialData data_;
};

// The ecliptic of J2000 by the IAU 2006 obliquity, 84381.406″, written out here rather than
// taken from the generator.
void ToEcliptic(double p[3]) {
  const double obliquity = 84381.406 / 3600 * Pi / 180;
  const double y = std::cos(obliquity) * p[1] + std::sin(obliquity) * p[2];
  const double z = -std::sin(obliquity) * p[1] + std::cos(obliquity) * p[2];
  p[1] = y;
  p[2] = z;
}

TEST_F(NewSystemTest, TheSolarSystemHasTheEarthWhereErfaPutsIt) {
  const TAstrels bodies = Written({"solar-system", "--date", "2000-01-01T12:00", "--lang", "ru"});
  ASSERT_EQ(10u, bodies.size());
  const TAstrel &sun = bodies[0], &earth = bodies[3], &moon = bodies[9];
  EXPECT_EQ("Земля", DecodeName(earth.Name));
  double heliocentric[2][3], barycentric[2][3];
  eraEpv00(ERFA_DJ00, 0, heliocentric, barycentric);  // 2000-01-01 12:00 TT
  ToEcliptic(heliocentric[0]);
  ToEcliptic(heliocentric[1]);
  const double place[3] = {double(earth.P.X) - sun.P.X, double(earth.P.Y) - sun.P.Y, double(earth.P.Z) - sun.P.Z};
  const double speed[3] = {double(earth.V.X) - sun.V.X, double(earth.V.Y) - sun.V.Y, double(earth.V.Z) - sun.V.Z};
  // Half a unit in the last place of 1.5e11 m as a single is 8192 m, of 30 km/s 0.002 m/s;
  // the Sun's own rounding, near the barycentre, adds far less.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(heliocentric[0][k] * ERFA_DAU, place[k], 8192 + 200);
    EXPECT_NEAR(heliocentric[1][k] * ERFA_DAU / ERFA_DAYSEC, speed[k], 0.003);
  }
  // The Moon goes round the Earth at its distance.
  const double moonDistance =
      std::hypot(double(moon.P.X) - earth.P.X, double(moon.P.Y) - earth.P.Y, double(moon.P.Z) - earth.P.Z);
  EXPECT_GT(moonDistance, 3.56e8);
  EXPECT_LT(moonDistance, 4.07e8);
  // At rest about the centre of mass, within the rounding of the stored velocities.
  const Conservation measured = Measure(bodies);
  for (long double p : measured.Momentum) EXPECT_LT(std::fabs(p), 1e-7L * measured.MomentumScale);
}

TEST_F(NewSystemTest, TheSolarSystemHasTheNamesOfTheExample) {
  const TAstrels bodies = Written({"solar-system", "--date", "2024-03-20", "--lang", "ru"});
  const TAstrels example = LoadInitialData(SFERION_EXAMPLES "/solar-system.nb").Bodies;
  ASSERT_EQ(example.size(), bodies.size());
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    EXPECT_EQ(DecodeName(example[k].Name), DecodeName(bodies[k].Name));
    EXPECT_EQ(example[k].R, bodies[k].R);  // the display radii that keep the Moon beside the Earth
  }
}

// Each planet lies between its perihelion and aphelion, on an orbit inclined to the ecliptic
// as it is: the frame is the ecliptic one.
TEST_F(NewSystemTest, EveryPlanetIsWithinItsOrbitOnEveryDate) {
  const struct {
    const char* name;
    double perihelion, aphelion;  // 10⁶ km, NASA's planetary fact sheet
    double inclination;           // degrees to the ecliptic of J2000
  } planets[] = {
      {"Меркурий", 46.0, 69.8, 7.00}, {"Венера", 107.5, 108.9, 3.39},   {"Земля", 147.1, 152.1, 0.00},
      {"Марс", 206.6, 249.3, 1.85},   {"Юпитер", 740.6, 816.4, 1.30},   {"Сатурн", 1357.6, 1506.5, 2.49},
      {"Уран", 2732.7, 3001.4, 0.77}, {"Нептун", 4471.1, 4558.9, 1.77},
  };
  for (const char* date : {"1950-06-01", "2000-01-01T12:00", "2024-12-31T23:59", "2100-02-28"}) {
    SCOPED_TRACE(date);
    const TAstrels bodies = Written({"solar-system", "--date", date, "--lang", "ru"});
    ASSERT_EQ(10u, bodies.size());
    for (std::size_t k = 0; k < std::size(planets); ++k) {
      const TAstrel &sun = bodies[0], &planet = bodies[k + 1];
      SCOPED_TRACE(planets[k].name);
      EXPECT_EQ(planets[k].name, DecodeName(planet.Name));
      const double distance =
          std::hypot(double(planet.P.X) - sun.P.X, double(planet.P.Y) - sun.P.Y, double(planet.P.Z) - sun.P.Z);
      // The orbits' own slow change and the fact sheet's rounding: half a per cent.
      EXPECT_GT(distance, planets[k].perihelion * 1e9 * 0.995);
      EXPECT_LT(distance, planets[k].aphelion * 1e9 * 1.005);
      const long double inclination = OrbitOfPair(sun, planet).Elements.Inclination * 180 / PiL;
      EXPECT_NEAR(planets[k].inclination, static_cast<double>(inclination), 0.1);
    }
  }
}

TEST_F(NewSystemTest, AClusterIsAtRestAndInVirialEquilibrium) {
  const TAstrels bodies =
      Written({"cluster", "--bodies", "254", "--mass", "1000 M☉", "--radius", "1 pc", "--seed", "7", "--lang", "ru"});
  ASSERT_EQ(254u, bodies.size());
  EXPECT_EQ("Звезда 1", DecodeName(bodies[0].Name));
  const Conservation measured = Measure(bodies);
  long double mass = 0;
  for (const TAstrel& body : bodies) mass += body.M;
  EXPECT_NEAR(1.0L, mass / (1000 * SunMass), 1e-6L);
  // The speeds are scaled to 2T = |W| in extended precision; what is left is the rounding of
  // the stored singles, some 1e-7 of each term, far below the tolerance.
  EXPECT_NEAR(1.0L, 2 * measured.Kinetic / -measured.Potential, 1e-5L);
  for (long double p : measured.Momentum) EXPECT_LT(std::fabs(p), 1e-7L * measured.MomentumScale);
  for (long double c : measured.CentreOfMass) EXPECT_LT(std::fabs(c), 1e-7L * Parsec);
  // Plummer's sphere holds half its mass within 1.305 scale radii. For 254 stars the sample's
  // half-mass radius scatters by about 0.07 of it (1 / (2 f √N), f the density of radii
  // there), so it is held to within 0.25 of the scale radius, more than three times that.
  std::vector<double> radii;
  for (const TAstrel& body : bodies) radii.push_back(std::hypot(double(body.P.X), double(body.P.Y), double(body.P.Z)));
  std::nth_element(radii.begin(), radii.begin() + 127, radii.end());
  EXPECT_NEAR(1.305, radii[127] / static_cast<double>(Parsec), 0.25);
  // Cut at ten scale radii about where the stars were drawn, which the centre of mass leaves
  // by a fraction of a scale radius (a whole sphere of 254 would reach some twenty).
  EXPECT_LE(*std::max_element(radii.begin(), radii.end()), 11 * static_cast<double>(Parsec));
}

TEST_F(NewSystemTest, OneSeedGivesOneCluster) {
  const std::vector<std::string> args = {"cluster", "--bodies", "50", "--mass", "1e33", "--radius", "1e15"};
  const TAstrels first = Written(args), again = Written(args);
  ASSERT_EQ(first.size(), again.size());
  EXPECT_EQ(0, std::memcmp(first.data(), again.data(), first.size() * sizeof(TAstrel)));
  std::vector<std::string> seeded = args;
  seeded.insert(seeded.end(), {"--seed", "2"});
  const TAstrels other = Written(seeded);
  EXPECT_NE(first[0].P.X, other[0].P.X);
}

TEST_F(NewSystemTest, ADiscIsACentralBodyWithCircularOrbitsInTheRing) {
  const TAstrels bodies = Written(
      {"disc", "--bodies", "100", "--central-mass", "1 M_sun", "--inner", "1 au", "--outer", "3 au", "--seed", "3"});
  ASSERT_EQ(100u, bodies.size());
  for (std::size_t k = 1; k < bodies.size(); ++k) {
    SCOPED_TRACE(k);
    const TOsculatingOrbit orbit = OrbitOfPair(bodies[0], bodies[k]);
    // Circles, to the rounding of the stored places and speeds (some 1e-7 of each).
    EXPECT_LT(orbit.Elements.Eccentricity, 1e-6L);
    EXPECT_GE(orbit.Elements.SemiMajorAxis, AstronomicalUnit * (1 - 1e-6L));
    EXPECT_LE(orbit.Elements.SemiMajorAxis, 3 * AstronomicalUnit * (1 + 1e-6L));
    EXPECT_EQ(0, orbit.Elements.Inclination);  // counter-clockwise in the plane z = 0
  }
  const Conservation measured = Measure(bodies);
  for (long double p : measured.Momentum) EXPECT_LT(std::fabs(p), 1e-7L * measured.MomentumScale);
}

TEST_F(NewSystemTest, ABinaryHasTheOrbitItWasAskedFor) {
  const TAstrels bodies =
      Written({"binary", "--masses", "1 M☉,0.5 M☉", "--semi-major-axis", "1 au", "--eccentricity", "0.6"});
  ASSERT_EQ(2u, bodies.size());
  const long double a = AstronomicalUnit, e = 0.6L;
  const long double mu = GravitationalConstant * (static_cast<long double>(bodies[0].M) + bodies[1].M);
  const TOsculatingOrbit orbit = OrbitOfPair(bodies[0], bodies[1]);
  EXPECT_NEAR(1.0L, orbit.Elements.SemiMajorAxis / a, 1e-6L);
  EXPECT_NEAR(e, orbit.Elements.Eccentricity, 1e-6L);
  EXPECT_NEAR(0, std::sin(orbit.Elements.TrueAnomaly), 1e-6L);  // at pericentre
  const long double period = 2 * PiL * std::sqrt(a * a * a / mu);
  EXPECT_NEAR(1.0L, orbit.Period / period, 2e-6L);
  const Conservation measured = Measure(bodies);
  for (long double p : measured.Momentum) EXPECT_LT(std::fabs(p), 1e-7L * measured.MomentumScale);

  // The program's own step brings the pair back to pericentre after one period. The steps of
  // 600 s meet the period to within 300 s, in which the pair turns by 4e-4 rad at pericentre;
  // the step itself keeps a to some 1e-5 over the orbit.
  TAstrels run = bodies;
  const float dt = StepLength(100);
  const long long steps = std::llround(period / dt);
  for (long long k = 0; k < steps; ++k) AdvanceBodies(run, dt);
  const TOsculatingOrbit after = OrbitOfPair(run[0], run[1]);
  EXPECT_NEAR(0, std::sin(after.Elements.TrueAnomaly), 1e-3L);
  EXPECT_NEAR(1.0L, after.PericentreDistance / (a * (1 - e)), 1e-5L);
  EXPECT_NEAR(1.0L, after.Elements.SemiMajorAxis / a, 5e-5L);
}

TEST_F(NewSystemTest, BadOptionsAreRefusedAndNothingIsWritten) {
  const std::string out = Path();
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{}, "no kind of system; one of solar-system, cluster, disc, binary"},
      {{"planet", "-o", out}, "unknown kind 'planet'; one of solar-system, cluster, disc, binary"},
      {{"--bodies", "3", "cluster", "-o", out}, "the kind of system comes first, before --bodies"},
      {{"solar-system"}, "no output file; give -o FILE.nb"},
      {{"solar-system", "--date", "2000-02-30", "-o", out},
       "--date takes a day from 1000-01-01 to 3000-12-31 as YYYY-MM-DD or YYYY-MM-DDTHH:MM, not '2000-02-30'"},
      {{"solar-system", "--date", "0999-12-31", "-o", out},
       "--date takes a day from 1000-01-01 to 3000-12-31 as YYYY-MM-DD or YYYY-MM-DDTHH:MM, not '0999-12-31'"},
      {{"solar-system", "--date", "2000-01-01T24:00", "-o", out},
       "--date takes a day from 1000-01-01 to 3000-12-31 as YYYY-MM-DD or YYYY-MM-DDTHH:MM, not '2000-01-01T24:00'"},
      {{"solar-system", "--bodies", "3", "-o", out}, "unknown option --bodies for solar-system"},
      {{"cluster", "--mass", "1", "--radius", "1", "-o", out}, "cluster needs --bodies"},
      {{"cluster", "--bodies", "0", "--mass", "1", "--radius", "1", "-o", out},
       "--bodies takes a whole number from 1 to 254, not '0'"},
      {{"cluster", "--bodies", "255", "--mass", "1", "--radius", "1", "-o", out},
       "--bodies takes a whole number from 1 to 254, not '255'"},
      {{"cluster", "--bodies", "2", "--mass", "1 au", "--radius", "1", "-o", out},
       "--mass takes a mass above zero (kg, or a number with a unit of mass), not '1 au'"},
      {{"cluster", "--bodies", "2", "--mass", "1", "--radius", "-1 pc", "-o", out},
       "--radius takes a length above zero (m, or a number with a unit of length), not '-1 pc'"},
      {{"cluster", "--bodies", "2", "--mass", "1", "--radius", "1", "--seed", "-1", "-o", out},
       "--seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"cluster", "--bodies", "2", "--bodies", "3", "--mass", "1", "--radius", "1", "-o", out},
       "--bodies is given twice"},
      {{"cluster", "--bodies", "2", "--mass", "1", "--radius"}, "--radius needs a value"},
      {{"cluster", "--bodies", "-o", out}, "--bodies needs a value"},
      {{"cluster", "--bodies", "2", "--mass", "--radius", "1", "-o", out}, "--mass needs a value"},
      {{"binary", "--masses", "1,1", "--semi-major-axis", "1", "--eccentricity", "0", "-o", "--lang", "en"},
       "-o needs a value"},
      {{"disc", "--lang", "de", "--bodies", "5", "--central-mass", "1 M☉", "--inner", "1 au", "--outer", "3 au", "-o",
        out},
       "--lang takes ru or en, not 'de'"},
      // Too small for single precision: every body at (0, 0, 0), or a radius that stores as 0.
      {{"cluster", "--bodies", "5", "--mass", "1 M☉", "--radius", "1e-50", "-o", out},
       "the system's values underflow single precision: body 1's radius stores as 0"},
      {{"binary", "--masses", "1 M☉,1 M☉", "--semi-major-axis", "1e-46", "--eccentricity", "0", "-o", out},
       "the system's values underflow single precision: body 1's radius stores as 0"},
      {{"disc", "--bodies", "3", "--central-mass", "1e-30", "--inner", "1 au", "--outer", "2 au", "-o", out},
       "the system's values underflow single precision: body 2's mass is subnormal"},
      {{"cluster", "--bodies", "2", "--mass", "1e39", "--radius", "1", "-o", out},
       "the system's values do not fit in single precision"},
      {{"disc", "--bodies", "5", "--central-mass", "1 M☉", "--inner", "3 au", "--outer", "1 au", "-o", out},
       "--inner must be below --outer"},
      {{"binary", "--masses", "1 M☉", "--semi-major-axis", "1 au", "--eccentricity", "0", "-o", out},
       "--masses takes two masses with a comma between them, not '1 M☉'"},
      {{"binary", "--masses", "1 M☉,0", "--semi-major-axis", "1 au", "--eccentricity", "0", "-o", out},
       "--masses takes a mass above zero (kg, or a number with a unit of mass), not '0'"},
      {{"binary", "--masses", "1,2", "--semi-major-axis", "1 au", "--eccentricity", "1", "-o", out},
       "--eccentricity takes a number from 0 to below 1, not '1'"},
      {{"binary", "--masses", "1,2", "--semi-major-axis", "1 au", "--eccentricity", "0,5", "-o", out},
       "--eccentricity takes a number from 0 to below 1, not '0,5'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(2, New(c.args));
    EXPECT_TRUE(err_.str().starts_with(std::string("sferion-new: ") + c.problem + "\nusage: sferion-new"))
        << err_.str();
    EXPECT_EQ("", out_.str());
    EXPECT_TRUE(folder_.Entries().empty());
  }
}

// A number written in part, or none, is refused for the option it was given to, as the
// table's grammar would read some of them as 1 or 0.
TEST_F(NewSystemTest, NumbersNotWrittenInFullAreRefused) {
  const struct {
    const char* option;
    std::vector<std::string> args;  // with NUMBER where the text goes
    const char* takes;
  } options[] = {
      {"--mass",
       {"cluster", "--bodies", "2", "--mass", "NUMBER", "--radius", "1 pc"},
       "a mass above zero (kg, or a number with a unit of mass)"},
      {"--radius",
       {"cluster", "--bodies", "2", "--mass", "1 M☉", "--radius", "NUMBER"},
       "a length above zero (m, or a number with a unit of length)"},
      {"--central-mass",
       {"disc", "--bodies", "3", "--central-mass", "NUMBER", "--inner", "1", "--outer", "2"},
       "a mass above zero (kg, or a number with a unit of mass)"},
      {"--inner",
       {"disc", "--bodies", "3", "--central-mass", "1 M☉", "--inner", "NUMBER", "--outer", "1e30"},
       "a length above zero (m, or a number with a unit of length)"},
      {"--outer",
       {"disc", "--bodies", "3", "--central-mass", "1 M☉", "--inner", "1", "--outer", "NUMBER"},
       "a length above zero (m, or a number with a unit of length)"},
      {"--masses",
       {"binary", "--masses", "1 M☉,NUMBER", "--semi-major-axis", "1 au", "--eccentricity", "0"},
       "a mass above zero (kg, or a number with a unit of mass)"},
      {"--semi-major-axis",
       {"binary", "--masses", "1,2", "--semi-major-axis", "NUMBER", "--eccentricity", "0"},
       "a length above zero (m, or a number with a unit of length)"},
      {"--eccentricity",
       {"binary", "--masses", "1,2", "--semi-major-axis", "1 au", "--eccentricity", "NUMBER"},
       "a number from 0 to below 1"},
  };
  for (const auto& option : options) {
    for (const std::string number : {"1e", "1e+", ".", ".e5", "nan", "inf", "-inf", "1e999", "1e pc", "e5", "+"}) {
      SCOPED_TRACE(option.option + (" " + number));
      std::vector<std::string> args = option.args;
      for (std::string& arg : args) {
        if (const std::size_t at = arg.find("NUMBER"); at != std::string::npos) arg.replace(at, 6, number);
      }
      args.insert(args.end(), {"-o", Path()});
      EXPECT_EQ(2, New(args));
      EXPECT_TRUE(err_.str().starts_with(std::string("sferion-new: ") + option.option + " takes " + option.takes +
                                         ", not '" + number + "'\n"))
          << err_.str();
      EXPECT_TRUE(folder_.Entries().empty());
    }
  }
  // Written in full, with or without a unit, they are taken.
  for (const std::string number : {"0.5", ".5", "5.e-1", "0.50e0", "5E-1", "+.5", " 0.5 "}) {
    SCOPED_TRACE(number);
    const TAstrels bodies =
        Written({"binary", "--masses", "1 M☉,1 M☉", "--semi-major-axis", "1 au", "--eccentricity", number});
    ASSERT_EQ(2u, bodies.size());
    EXPECT_NEAR(0.5L, OrbitOfPair(bodies[0], bodies[1]).Elements.Eccentricity, 1e-6L);
  }
  for (const std::string number : {".5", "5.e-1", "+.5", "5E-1"}) {
    SCOPED_TRACE(number);
    const TAstrels bodies =
        Written({"binary", "--masses", number + " M☉,1", "--semi-major-axis", "1 au", "--eccentricity", "0"});
    ASSERT_EQ(2u, bodies.size());
    EXPECT_EQ(static_cast<float>(0.5L * SunMass), bodies[0].M);
  }
}

// The names are in the language of --lang, or else of the locale; only the names differ.
TEST_F(NewSystemTest, NamesAreInTheLanguageOfLangOrTheLocale) {
  const std::vector<std::string> binary = {"binary", "--masses",       "1 M☉,0.5 M☉", "--semi-major-axis",
                                           "1 au",   "--eccentricity", "0.3"};
  auto named = [&](std::vector<std::string> args) {
    const TAstrels bodies = Written(args);
    return bodies.empty() ? std::string() : DecodeName(bodies[0].Name) + "," + DecodeName(bodies.back().Name);
  };
  std::vector<std::string> russian = binary, english = binary;
  russian.insert(russian.end(), {"--lang", "ru"});
  english.insert(english.end(), {"--lang", "en"});
  const TAstrels inRussian = Written(russian);
  EXPECT_EQ("Звезда А,Звезда Б", named(russian));
  EXPECT_EQ("Star A,Star B", named(english));
  const TAstrels inEnglish = Written(english);
  ASSERT_EQ(inRussian.size(), inEnglish.size());
  for (std::size_t k = 0; k < inRussian.size(); ++k) {
    TAstrel renamed = inEnglish[k];
    renamed.Name = inRussian[k].Name;
    EXPECT_EQ(0, std::memcmp(&renamed, &inRussian[k], sizeof(TAstrel)));
  }
  std::vector<std::string> solar = {"solar-system", "--date", "2000-01-01", "--lang", "en"};
  EXPECT_EQ("Sun,Moon", named(solar));
  EXPECT_EQ("Star,Asteroid 253", named({"disc", "--lang", "en", "--bodies", "254", "--central-mass", "1 M☉", "--inner",
                                        "1 au", "--outer", "3 au"}));

  // Without --lang: the locale's variables, the first set and not empty deciding.
  const struct {
    const char *all, *messages, *lang;
    const char* names;
  } locales[] = {
      {nullptr, nullptr, nullptr, "Star A,Star B"},
      {nullptr, nullptr, "ru_RU.UTF-8", "Звезда А,Звезда Б"},
      {nullptr, nullptr, "en_GB.UTF-8", "Star A,Star B"},
      {"C.UTF-8", nullptr, "ru_RU.UTF-8", "Star A,Star B"},
      {"", "", "ru", "Звезда А,Звезда Б"},
      {nullptr, "ru_UA.UTF-8", "en_US.UTF-8", "Звезда А,Звезда Б"},
      {"ru_RU.KOI8-R", "C", "C", "Звезда А,Звезда Б"},
      {nullptr, nullptr, "rus", "Звезда А,Звезда Б"},
      {nullptr, nullptr, "uk_UA.UTF-8", "Star A,Star B"},
  };
  struct TKept {
    const char* name;
    std::optional<std::string> value;
  } kept[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
  for (TKept& k : kept)
    if (const char* value = std::getenv(k.name)) k.value = value;
  auto set = [](const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  };
  for (const auto& locale : locales) {
    SCOPED_TRACE(std::string(locale.all ? locale.all : "-") + " " + (locale.messages ? locale.messages : "-") + " " +
                 (locale.lang ? locale.lang : "-"));
    set("LC_ALL", locale.all);
    set("LC_MESSAGES", locale.messages);
    set("LANG", locale.lang);
    EXPECT_EQ(locale.names, named(binary));
    const bool russianNames = std::string_view(locale.names).starts_with("Звезда");
    EXPECT_EQ(russianNames ? TNameLanguage::Russian : TNameLanguage::English,
              LocaleNameLanguage(locale.all, locale.messages, locale.lang));
    // --lang wins over the locale both ways.
    EXPECT_EQ("Star A,Star B", named(english));
    EXPECT_EQ("Звезда А,Звезда Б", named(russian));
  }
  for (const TKept& k : kept) set(k.name, k.value ? k.value->c_str() : nullptr);
}

TEST_F(NewSystemTest, HelpAndAFileThatCannotBeWritten) {
  EXPECT_EQ(0, New({"--help"}));
  EXPECT_TRUE(out_.str().starts_with("usage: sferion-new")) << out_.str();
  EXPECT_EQ("", err_.str());
  EXPECT_EQ(0, New({"--version"}));
  EXPECT_TRUE(out_.str().starts_with("sferion-new 0.")) << out_.str();

  const std::string missing = folder_ / "no-such-folder/new.nb";
  EXPECT_EQ(1, New({"binary", "--masses", "1,1", "--semi-major-axis", "1", "--eccentricity", "0", "-o", missing}));
  EXPECT_EQ("sferion-new: " + missing + ": no such folder\n", err_.str());
}

// Every kind comes with an observer that sees every body in the window's designed view and
// is not so far back that the system shrinks to a spot. Without a date, today's sky.
TEST_F(NewSystemTest, TheObserverShowsTheWholeSystem) {
  const std::vector<std::string> kinds[] = {
      {"solar-system"},
      {"cluster", "--bodies", "254", "--mass", "1000 M☉", "--radius", "1 pc"},
      {"disc", "--bodies", "254", "--central-mass", "1 M☉", "--inner", "1 au", "--outer", "3 au"},
      {"binary", "--masses", "1 M☉,0.5 M☉", "--semi-major-axis", "1 au", "--eccentricity", "0.9"},
  };
  const double slope = std::tan(15 * Pi / 180), aspect = 921.0 / 493.0;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind[0]);
    const TAstrels bodies = Written(kind);
    const TObserver& observer = data_.Observer;
    EXPECT_EQ(30, observer.Q);
    double widest = 0;  // the largest share of the half width or height a body reaches
    for (const TAstrel& body : bodies) {
      double p[3] = {body.P.X, body.P.Y, body.P.Z};
      Turn(observer, p);
      const double depth = observer.Z - p[2];
      ASSERT_GT(depth, 0);
      const double across = std::max(std::fabs(p[0] - observer.X) / aspect, std::fabs(p[1] - observer.Y));
      EXPECT_LT(across, depth * slope);
      widest = std::max(widest, across / (depth * slope));
    }
    EXPECT_GT(widest, kind[0] == "binary" ? 0.05 : 0.5);
  }
}

}  // namespace
