// The generators of ready systems as the window will call them, and their arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/advance_bodies.h"
#include "model/astronomical_units.h"
#include "model/conservation.h"
#include "systems/binary_star.h"
#include "systems/plummer_cluster.h"
#include "systems/portable_random.h"
#include "systems/ring_disc.h"
#include "systems/solar_system.h"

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
  for (const InitialData& single :
       {PlummerCluster(1, SunMass, Parsec, 1), RingDisc(1, SunMass, AstronomicalUnit, 2 * AstronomicalUnit, 1)}) {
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

TEST(Systems, DatesOfTheCalendarOnly) {
  EXPECT_EQ(2451545.0, JulianDate(2000, 1, 1, 12, 0)->Day + JulianDate(2000, 1, 1, 12, 0)->Fraction);
  EXPECT_TRUE(JulianDate(2024, 2, 29).has_value());
  EXPECT_TRUE(JulianDate(1000, 1, 1).has_value());
  EXPECT_TRUE(JulianDate(3000, 12, 31, 23, 59).has_value());
  for (auto date : {JulianDate(2023, 2, 29), JulianDate(2000, 13, 1), JulianDate(2000, 0, 1), JulianDate(999, 12, 31),
                    JulianDate(3001, 1, 1), JulianDate(2000, 1, 1, 24, 0), JulianDate(2000, 1, 1, 0, 60)})
    EXPECT_FALSE(date.has_value());
}

}  // namespace
