// The generators of ready systems as the window will call them, and their arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/astronomical_units.h"
#include "model/body_name.h"
#include "model/conservation.h"
#include "systems/binary_star.h"
#include "systems/example_names.h"
#include "systems/generated_names.h"
#include "systems/new_system.h"
#include "systems/plummer_cluster.h"
#include "systems/portable_random.h"
#include "systems/ring_disc.h"
#include "systems/solar_system.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

// Within a unit in the last place of the root (taken from the extended cbrt); what matters
// more is that it is the same on every machine.
TEST(Systems, TheCubeRootIsWithinAUnitInTheLastPlace) {
  TPortableRandom random(5);
  for (int k = 0; k < 100000; ++k) {
    const double x = std::ldexp(random.OpenUniform(), static_cast<int>(random.Uniform(-1000, 1000)));
    const double root = CubeRoot(x), exact = static_cast<double>(std::cbrt(static_cast<long double>(x)));
    ASSERT_LE(std::fabs(root - exact), std::nextafter(exact, 2 * exact) - exact) << x;
  }
  EXPECT_EQ(2.0, CubeRoot(8));
  EXPECT_EQ(0.5, CubeRoot(0.125));
  EXPECT_EQ(0.0, CubeRoot(0));
}

TEST(Systems, PortableDrawsStayInTheirRangesAndDirectionsAreUnits) {
  TPortableRandom random(11);
  long double sum[3] = {};
  constexpr int count = 20000;
  for (int k = 0; k < count; ++k) {
    const double u = random.Uniform(), open = random.OpenUniform();
    EXPECT_TRUE(u >= 0 && u < 1);
    EXPECT_TRUE(open > 0 && open < 1);
    const TVector3 d = random.Direction();
    EXPECT_NEAR(1.0L, d.X * d.X + d.Y * d.Y + d.Z * d.Z, 1e-15L);
    sum[0] += d.X;
    sum[1] += d.Y;
    sum[2] += d.Z;
  }
  // Isotropic: each mean component scatters by 1/√(3·count) ≈ 0.004 about zero.
  for (long double s : sum) EXPECT_NEAR(0, s / count, 0.02L);
}

// The speeds follow Aarseth, Hénon and Wielen: the fraction q of the local escape speed has
// the density q²(1 − q²)^(7/2), of mean 0.4703 and standard deviation 0.1696. The virial
// scaling changes every q by one factor of a few per cent, which leaves their spread over
// their mean, 0.3607, as it is. For 254 stars the sample's mean scatters by 0.011 and the
// ratio by about 0.018; the tolerances are some three times those, and a uniform q (ratio
// 0.577) or speeds not falling off with the radius are far outside them.
TEST(Systems, AClustersSpeedsAreThoseOfPlummersSphere) {
  const long double mass = 1000 * SunMass, a = Parsec;
  for (std::uint64_t seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    const InitialData cluster = PlummerCluster(254, mass, a, seed);
    long double sum = 0, squares = 0;
    for (const TAstrel& star : cluster.Bodies) {
      const long double r2 =
          (static_cast<long double>(star.P.X) * star.P.X + static_cast<long double>(star.P.Y) * star.P.Y +
           static_cast<long double>(star.P.Z) * star.P.Z) /
          (a * a);
      const long double escape = std::sqrt(2 * GravitationalConstant * mass / a) / std::sqrt(std::sqrt(1 + r2));
      const long double q =
          std::sqrt(static_cast<long double>(star.V.X) * star.V.X + static_cast<long double>(star.V.Y) * star.V.Y +
                    static_cast<long double>(star.V.Z) * star.V.Z) /
          escape;
      sum += q;
      squares += q * q;
    }
    const long double mean = sum / 254, spread = std::sqrt(squares / 254 - mean * mean);
    EXPECT_NEAR(0.4703L, mean, 0.04L);
    EXPECT_NEAR(0.3607L, spread / mean, 0.06L);
  }
}

TEST(Systems, OneBodyIsAtRestAtTheOrigin) {
  std::vector<InitialData> singles = {PlummerCluster(1, SunMass, Parsec, 1),
                                      RingDisc(1, SunMass, AstronomicalUnit, 2 * AstronomicalUnit, 1)};
  // A lone star's drawn speed less its own momentum over its mass is not always zero in
  // rounding: at rest means exactly zero, whatever the numbers and the seed.
  for (const long double radius : {Parsec, AstronomicalUnit, 1e3L})
    for (std::uint64_t seed = 1; seed <= 8; ++seed) singles.push_back(PlummerCluster(1, SunMass, radius, seed));
  for (const InitialData& single : singles) {
    ASSERT_EQ(1u, single.Bodies.size());
    const TAstrel& body = single.Bodies[0];
    EXPECT_EQ(static_cast<float>(SunMass), body.M);
    for (float value : {body.P.X, body.P.Y, body.P.Z, body.V.X, body.V.Y, body.V.Z}) EXPECT_EQ(0, value);
    EXPECT_GT(single.Observer.Z, body.R);  // outside it, looking at it
  }
}

// A circular binary keeps its separation under the program's step: the speeds are those of
// the masses as stored.
TEST(Systems, ACircularBinaryStaysCircular) {
  const InitialData pair = BinaryStar(1.2L * SunMass, 0.8L * SunMass, 2e10L, 0);
  TAstrels bodies = pair.Bodies;
  auto separation = [&] {
    return std::hypot(double(bodies[1].P.X) - bodies[0].P.X, double(bodies[1].P.Y) - bodies[0].P.Y);
  };
  EXPECT_NEAR(1.0, separation() / 2e10, 1e-7);
  for (int k = 0; k < 2000; ++k) {
    AdvanceBodies(bodies, StepLength(10));
    ASSERT_NEAR(1.0, separation() / 2e10, 1e-4) << "after step " << k + 1;
  }
}

// A zero is written +0 by every generator: the binary's y and z (a product of a negative
// share and zero) and a lone body's place, which the table would show as "-0,00E+000".
TEST(Systems, ZerosAreStoredPositive) {
  const struct {
    const char* what;
    InitialData data;
  } cases[] = {
      {"binary star", BinaryStar(SunMass, 0.5L * SunMass, AstronomicalUnit, 0.6L)},
      {"circular binary", BinaryStar(1.2L * SunMass, 0.8L * SunMass, 2e10L, 0)},
      {"lone cluster body", PlummerCluster(1, SunMass, Parsec, 1)},
      {"lone disc body", RingDisc(1, SunMass, AstronomicalUnit, 2 * AstronomicalUnit, 1)},
      {"cluster", PlummerCluster(50, 100 * SunMass, AstronomicalUnit, 7)},
      {"disc", RingDisc(50, SunMass, AstronomicalUnit, 3 * AstronomicalUnit, 7)},
      {"solar system", SolarSystem(*JulianDate(2000, 1, 1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int zeros = 0;
    for (const TAstrel& body : c.data.Bodies) {
      for (float value : {body.P.X, body.P.Y, body.P.Z, body.V.X, body.V.Y, body.V.Z, body.M, body.R})
        if (value == 0) {
          ++zeros;
          EXPECT_FALSE(std::signbit(value)) << "a zero stored as -0";
        }
    }
    // The binaries and the lone bodies have zeros to look at; the others may have none.
    if (c.data.Bodies.size() < 3) {
      EXPECT_GT(zeros, 0);
    }
  }
}

TEST(Systems, DatesOfTheCalendarOnly) {
  EXPECT_EQ(2451545.0, JulianDate(2000, 1, 1, 12, 0)->Day + JulianDate(2000, 1, 1, 12, 0)->Fraction);
  EXPECT_TRUE(JulianDate(2024, 2, 29).has_value());
  EXPECT_TRUE(JulianDate(1000, 1, 1).has_value());
  EXPECT_TRUE(JulianDate(3000, 12, 31, 23, 59).has_value());
  for (auto date : {JulianDate(2023, 2, 29), JulianDate(2000, 13, 1), JulianDate(2000, 0, 1), JulianDate(999, 12, 31),
                    JulianDate(3001, 1, 1), JulianDate(2000, 1, 1, 24, 0), JulianDate(2000, 1, 1, 0, 60)})
    EXPECT_FALSE(date.has_value());
}

std::vector<std::string> Names(const TAstrels& bodies) {
  std::vector<std::string> names;
  for (const TAstrel& body : bodies) names.push_back(DecodeName(body.Name));
  return names;
}

// Each generator names its bodies in the language it is given, Russian unless told, and the
// language changes nothing else: the same bodies, observer and all. English names are whole
// within the 15 bytes a record holds.
TEST(Systems, NamesAreInTheLanguageAskedFor) {
  using Generator = InitialData (*)(TNameLanguage);
  const struct {
    const char* kind;
    Generator generate;
    std::vector<std::string> russian, english;  // the first names and the last
  } kinds[] = {
      {"solar system",
       [](TNameLanguage l) { return SolarSystem(*JulianDate(2024, 3, 20), l); },
       {"Солнце", "Меркурий", "Венера", "Земля", "Марс", "Юпитер", "Сатурн", "Уран", "Нептун", "Луна"},
       {"Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Moon"}},
      {"binary",
       [](TNameLanguage l) { return BinaryStar(SunMass, SunMass / 2, AstronomicalUnit, 0.5L, l); },
       {"Звезда А", "Звезда Б"},
       {"Star A", "Star B"}},
      {"cluster",
       [](TNameLanguage l) { return PlummerCluster(254, 100 * SunMass, Parsec, 4, l); },
       {"Звезда 1", "Звезда 2", "Звезда 254"},
       {"Star 1", "Star 2", "Star 254"}},
      {"disc",
       [](TNameLanguage l) { return RingDisc(254, SunMass, AstronomicalUnit, 3 * AstronomicalUnit, 4, l); },
       {"Звезда", "Астероид 1", "Астероид 253"},
       {"Star", "Asteroid 1", "Asteroid 253"}},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    const InitialData russian = kind.generate(TNameLanguage::Russian);
    const InitialData english = kind.generate(TNameLanguage::English);
    for (const auto& [data, expected] : {std::pair{&russian, &kind.russian}, std::pair{&english, &kind.english}}) {
      std::vector<std::string> names = Names(data->Bodies);
      if (expected->size() < names.size()) names.erase(names.begin() + 2, names.end() - 1);
      EXPECT_EQ(*expected, names);
    }
    ASSERT_EQ(russian.Bodies.size(), english.Bodies.size());
    for (std::size_t k = 0; k < russian.Bodies.size(); ++k) {
      TAstrel renamed = english.Bodies[k];
      renamed.Name = russian.Bodies[k].Name;
      ASSERT_TRUE(SameBits({russian.Bodies[k]}, {renamed})) << k;
    }
    EXPECT_EQ(0, std::memcmp(&russian.Observer, &english.Observer, sizeof(TObserver)));
  }
  // Russian unless told: the window's calls without a language keep their names.
  EXPECT_EQ("Звезда А", DecodeName(BinaryStar(SunMass, SunMass, AstronomicalUnit, 0).Bodies[0].Name));
}

// The list the table sizes its name column by holds every name a generator gives, at the
// largest number of bodies, in either language.
TEST(Systems, TheGeneratedNamesListEveryName) {
  for (const TNameLanguage language : {TNameLanguage::Russian, TNameLanguage::English}) {
    const std::vector<std::string> listed = GeneratedNames(language);
    const InitialData systems[] = {
        SolarSystem(*JulianDate(1000, 1, 1), language),
        BinaryStar(SunMass, SunMass, AstronomicalUnit, 0, language),
        PlummerCluster(254, 100 * SunMass, Parsec, 9, language),
        RingDisc(254, SunMass, AstronomicalUnit, 3 * AstronomicalUnit, 9, language),
    };
    std::size_t named = 0;
    for (const InitialData& system : systems)
      for (const std::string& name : Names(system.Bodies)) {
        EXPECT_NE(listed.end(), std::ranges::find(listed, name)) << name;
        ++named;
      }
    EXPECT_EQ(named, listed.size());
  }
}

TEST(Systems, ADegenerateSystemIsSaidWhy) {
  const TAstrel star = MakeBody(2e30f, {1e11f, 0, 0}, {0, 3e4f, 0}, 7e8f);
  auto with = [&](auto change) {
    TAstrel other = MakeBody(1e30f, {-1e11f, 0, 0}, {0, -3e4f, 0}, 7e8f);
    change(other);
    return TAstrels{star, other};
  };
  const float subnormal = 1e-40f, zero = 0;
  const struct {
    TAstrels bodies;
    const char* reason;  // empty for a system that is fine
  } cases[] = {
      {with([](TAstrel&) {}), ""},
      {{star}, ""},
      {{MakeBody(1, {0, 0, 0}, {0, 0, 0}, 1)}, ""},  // alone at the origin and at rest
      {with([&](TAstrel& b) { b.M = zero; }),
       "the system's values underflow single precision: body 2's mass stores as 0"},
      {with([&](TAstrel& b) { b.M = subnormal; }),
       "the system's values underflow single precision: body 2's mass is subnormal"},
      {with([&](TAstrel& b) { b.R = zero; }),
       "the system's values underflow single precision: body 2's radius stores as 0"},
      {with([&](TAstrel& b) { b.R = subnormal; }),
       "the system's values underflow single precision: body 2's radius is subnormal"},
      {with([&](TAstrel& b) { b.P.Z = -subnormal; }),
       "the system's values underflow single precision: body 2's place is subnormal"},
      {with([&](TAstrel& b) { b.V.Y = subnormal; }),
       "the system's values underflow single precision: body 2's velocity is subnormal"},
      {with([&](TAstrel& b) { b.P = star.P; }),
       "bodies 1 and 2 are at one place: the system is too small for single precision"},
      {{star, MakeBody(1, {0, 0, 0}), MakeBody(1, {0, 0, 0})},
       "bodies 2 and 3 are at one place: the system is too small for single precision"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::optional<std::string> reason = Degeneracy(c.bodies);
    if (*c.reason == '\0')
      EXPECT_FALSE(reason.has_value()) << *reason;
    else
      EXPECT_EQ(c.reason, reason.value_or("(none)"));
  }
}

// The shipped examples keep Russian names in their files; in English every one of their
// bodies has an English name, the one a ready system gives the same body.
TEST(Systems, EveryBodyOfTheExamplesHasAnEnglishName) {
  const char* files[] = {"solar-system.nb", "earth-moon.nb", "binary-star.nb", "figure-eight.nb", "cluster-254.nb"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    TAstrels bodies = ReadInitialData(std::string(SFERION_EXAMPLES) + "/" + file).Bodies;
    const TAstrels russian = bodies;
    NameExampleBodies(bodies, TNameLanguage::English);
    ASSERT_EQ(russian.size(), bodies.size());
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      const std::string name = DecodeName(bodies[k].Name);
      EXPECT_TRUE(std::ranges::all_of(name, [](char c) { return c >= ' ' && c <= '~'; })) << name;
      EXPECT_EQ(DecodeName(russian[k].Name), ExampleBodyName(DecodeName(russian[k].Name), TNameLanguage::Russian));
      // Only the names change.
      EXPECT_EQ(0, std::memcmp(&russian[k].M, &bodies[k].M, sizeof(float)));
    }
    // Told apart in English as in Russian.
    std::set<std::string> names;
    for (const TAstrel& body : bodies) names.insert(DecodeName(body.Name));
    EXPECT_EQ(bodies.size(), names.size());
  }
  EXPECT_EQ("Earth", ExampleBodyName("Земля", TNameLanguage::English));
  EXPECT_EQ("Star B", ExampleBodyName("Звезда Б", TNameLanguage::English));
  EXPECT_EQ("Star 254", ExampleBodyName("Звезда 254", TNameLanguage::English));
  EXPECT_EQ("Third", ExampleBodyName("Третья", TNameLanguage::English));
  // A name of the user's stays as it is, even one that looks like a star's.
  for (const char* own : {"Звезда 07", "Звезда", "Земля-2", "Комета"})
    EXPECT_EQ(own, ExampleBodyName(own, TNameLanguage::English));
}

}  // namespace
