#include "model/conservation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/advance_bodies.h"
#include "model/fp_environment.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

class ConservationTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFloatingPointEnvironment(); }

  static TAstrels SunAndEarth() {
    return {MakeBody(1.989e30f, {0, 0, 0}), MakeBody(5.97e24f, {1.496e11f, 0, 0}, {0, 29780, 0})};
  }
};

// Small sets whose measures are worked out by hand.
TEST_F(ConservationTest, MeasuresOfSmallSets) {
  struct Case {
    const char* what;
    TAstrels bodies;
    long double kinetic, potential;
    long double momentum[3];
    long double scale;
    long double centre[3];
  };
  const long double G = 6.67e-11L;
  const Case cases[] = {
      // 3 kg and 1 kg, 5 m apart, with opposite momenta: the total is zero, the scale is not.
      {"a pair at rest as a whole",
       {MakeBody(3, {1, 0, 0}, {0, 2, 0}), MakeBody(1, {4, 4, 0}, {0, -6, 0})},
       3 * 4 / 2.0L + 1 * 36 / 2.0L,
       -G * 3 * 1 / 5,
       {0, 0, 0},
       3 * 2 + 1 * 6,
       {(3 * 1 + 1 * 4) / 4.0L, (1 * 4) / 4.0L, 0}},
      // A negative mass counts by its size in the scale, by its sign everywhere else.
      {"a negative mass", {MakeBody(-2, {1, 1, 1}, {3, 4, 0})}, -2 * 25 / 2.0L, 0, {-6, -8, 0}, 2 * 5, {1, 1, 1}},
      // No mass, no centre.
      {"no mass", {MakeBody(0, {1, 2, 3}, {1, 0, 0}), MakeBody(0, {-1, 0, 0})}, 0, 0, {0, 0, 0}, 0, {NAN, NAN, NAN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Conservation measured = Measure(c.bodies);
    EXPECT_EQ(c.kinetic, measured.Kinetic);
    EXPECT_NEAR(double(c.potential), double(measured.Potential), 1e-9 * std::fabs(double(c.potential)));
    EXPECT_EQ(c.scale, measured.MomentumScale);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(c.momentum[k], measured.Momentum[k]) << k;
      if (std::isnan(c.centre[k]))
        EXPECT_TRUE(std::isnan(measured.CentreOfMass[k])) << k;
      else
        EXPECT_EQ(c.centre[k], measured.CentreOfMass[k]) << k;
    }
  }
}

TEST_F(ConservationTest, ChangesAreRelativeToTheStart) {
  const TAstrels start = SunAndEarth();
  const Conservation at = Measure(start);
  EXPECT_EQ(0, RelativeEnergyChange(at, at));
  EXPECT_EQ(0, RelativeMomentumChange(at, at));
  TAstrels moved = start;
  moved[1].V.Y *= 2;  // four times the kinetic energy, twice the momentum
  const Conservation now = Measure(moved);
  EXPECT_NEAR(3 * at.Kinetic / std::fabs(at.Total()), RelativeEnergyChange(at, now), 1e-12);
  EXPECT_NEAR(1, RelativeMomentumChange(at, now), 1e-12);
}

// The Sun and the Earth for 100 steps of 600 s: the start energy is the textbook one, and
// the scheme keeps it to well under a millionth (7.6e-8 here) without keeping it exactly.
TEST_F(ConservationTest, TheSunAndTheEarthKeepTheirEnergyCloselyButNotExactly) {
  TAstrels bodies = SunAndEarth();
  const Conservation start = Measure(bodies);
  const double sun = 1.989e30f, earth = 5.97e24f, r = 1.496e11f, v = 29780;
  const double energy = earth * v * v / 2 - 6.67e-11 * sun * earth / r;
  EXPECT_NEAR(1, double(start.Total()) / energy, 1e-6);
  for (int step = 0; step < 100; ++step) AdvanceBodies(bodies, 600);
  const long double drift = std::fabs(RelativeEnergyChange(start, Measure(bodies)));
  EXPECT_GT(drift, 1e-9);
  EXPECT_LT(drift, 1e-6);
}

// The last measure is taken again for the same state, to the last bit of every value that
// enters it, and for nothing else; the padding of an extended value is no part of it.
TEST_F(ConservationTest, TheLastMeasureServesTheSameStateOnly) {
  const TAstrels bodies = RandomCluster(12, 3);
  const TPhases phases = PhasesOf(bodies);
  TPhases padded = phases;
  for (TPhase& phase : padded) std::memset(reinterpret_cast<char*>(&phase.P[1]) + 10, 0x5A, sizeof(long double) - 10);
  TAstrels moved = bodies;
  moved[7].P.Y = std::nextafter(moved[7].P.Y, INFINITY);
  TPhases nudged = phases;
  nudged[3].V[2] = std::nextafter(nudged[3].V[2], INFINITY);
  struct Case {
    const char* what;
    const TAstrels* bodies;
    const TPhases* phases;
    bool measured;
  };
  const TPhases shorter(phases.begin(), phases.end() - 1);
  const Case cases[] = {
      {"first", &bodies, nullptr, true},
      {"the same records", &bodies, nullptr, false},
      {"a place a unit in the last place away", &moved, nullptr, true},
      {"an extended state of another size, which is none", &moved, &shorter, false},
      {"back", &bodies, nullptr, true},
      {"with an extended state", &bodies, &phases, true},
      {"the same extended values, other padding", &bodies, &padded, false},
      {"an extended speed a unit away", &bodies, &nudged, true},
  };
  TLastMeasure last;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const unsigned long long before = last.Measures();
    const Conservation now = last.Of(*c.bodies, c.phases);
    EXPECT_EQ(before + (c.measured ? 1 : 0), last.Measures());
    const Conservation fresh = Measure(*c.bodies, c.phases);
    EXPECT_EQ(fresh.Total(), now.Total());
    EXPECT_EQ(fresh.Momentum[2], now.Momentum[2]);
    EXPECT_EQ(fresh.CentreOfMass[0], now.CentreOfMass[0]);
  }
}

}  // namespace
