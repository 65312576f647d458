/*
 * Tests one AdvanceBodies step over dt, with the fixture setting the floating-point environment
 * first. The cases cover exact free motion, simple pairs and the Sun with the Earth, and NaN
 * spreading from coinciding bodies. They also check that colour, name, mass and radius are
 * untouched, and that the step agrees bit for bit with ReferenceAdvanceBodies, down to the sign of
 * zero.
 */
#include "model/advance_bodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/fp_environment.h"
#include "tests/reference_step.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

class AdvanceBodiesTest : public ::testing::Test {
 protected:
  // SetUp runs before each test, so every test starts in the same floating-point environment.
  void SetUp() override { SetFloatingPointEnvironment(); }
};

TEST_F(AdvanceBodiesTest, GravitationalConstantHasTheExtendedBytes) {
  // memcmp looks only at these ten bytes, so any padding a long double carries beyond them does
  // not count.
  const unsigned char expected[10] = {0x2B, 0x88, 0xCF, 0x6E, 0x0B, 0xC3, 0xAC, 0x92, 0xDD, 0x3F};
  long double g = GravitationalConstant;
  EXPECT_EQ(0, std::memcmp(&g, expected, sizeof expected));
}

// With nothing pulling, a step moves every body by v·dt and leaves v alone: massless
// bodies among others, a body by itself whatever its mass, and no bodies at all.
TEST_F(AdvanceBodiesTest, BodiesThatNothingPullsMoveInStraightLines) {
  struct Case {
    const char* what;
    TAstrels bodies;
    float dt;
    std::vector<T3DPoint> moved;
  };
  // The massless pair moves by (1, 2, 3)·600 = (600, 1200, 1800). The lone body moves to (1, 2, 3)
  // + (0.5, −1, 2)·6 = (4, −4, 15).
  const Case cases[] = {
      {"a massless pair",
       {MakeBody(0, {0, 0, 0}, {1, 2, 3}), MakeBody(0, {10, 0, 0}, {0, 0, -1})},
       600,
       {{600, 1200, 1800}, {10, 0, -600}}},
      {"one body with mass", {MakeBody(5, {1, 2, 3}, {0.5f, -1, 2})}, 6, {{4, -4, 15}}},
      {"no bodies", {}, 600, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAstrels bodies = c.bodies;
    AdvanceBodies(bodies, c.dt);
    // The ASSERT ends this case before indexing if the count changed.
    ASSERT_EQ(c.moved.size(), bodies.size());
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      EXPECT_EQ(c.moved[k].X, bodies[k].P.X) << k;
      EXPECT_EQ(c.moved[k].Y, bodies[k].P.Y) << k;
      EXPECT_EQ(c.moved[k].Z, bodies[k].P.Z) << k;
      EXPECT_EQ(c.bodies[k].V.X, bodies[k].V.X) << k;
      EXPECT_EQ(c.bodies[k].V.Y, bodies[k].V.Y) << k;
      EXPECT_EQ(c.bodies[k].V.Z, bodies[k].V.Z) << k;
    }
  }
}

TEST_F(AdvanceBodiesTest, MasslessBodyFallsTowardHeavyOneThatStaysPut) {
  // The heavy body stays at exactly 0 because its partner has no mass, and the light one at 100 m
  // moves only along −x.
  TAstrels bodies{MakeBody(1e10f, {0, 0, 0}), MakeBody(0, {100, 0, 0})};
  AdvanceBodies(bodies, 6);
  EXPECT_EQ(0, bodies[0].P.X);
  EXPECT_EQ(0, bodies[0].V.X);
  EXPECT_NEAR(99.99880, bodies[1].P.X, 5e-5);
  EXPECT_NEAR(-4.002048e-4, bodies[1].V.X, 5e-10);
  EXPECT_EQ(0, bodies[1].P.Y);
  EXPECT_EQ(0, bodies[1].V.Z);
}

TEST_F(AdvanceBodiesTest, MirroredPairStaysMirroredInEveryBit) {
  // The masses are equal at ±50 m, so each value of the second body must be the exact negation of
  // the first, compared as raw bits.
  TAstrels bodies{MakeBody(1e10f, {-50, 0, 0}), MakeBody(1e10f, {50, 0, 0})};
  AdvanceBodies(bodies, 60);
  EXPECT_NEAR(-49.87965, bodies[0].P.X, 5e-5);
  EXPECT_NEAR(4.011644e-3, bodies[0].V.X, 5e-9);
  EXPECT_EQ(Bits(-bodies[0].P.X), Bits(bodies[1].P.X));
  EXPECT_EQ(Bits(-bodies[0].V.X), Bits(bodies[1].V.X));
}

TEST_F(AdvanceBodiesTest, SunAndEarthGiveTheExactSinglesOfOneStep) {
  TAstrels bodies{MakeBody(1.989e30f, {0, 0, 0}), MakeBody(5.97e24f, {1.496e11f, 0, 0}, {0, 29780, 0})};
  AdvanceBodies(bodies, 600);
  // Near 1.496e11 a single's spacing is 2¹⁴ = 16384 m, so x is compared as an exact single. y is
  // 29780·600 = 17868000.
  EXPECT_EQ(149599993856.0f, bodies[1].P.X);
  EXPECT_EQ(17868000.0f, bodies[1].P.Y);
  EXPECT_EQ(0, bodies[1].P.Z);
  EXPECT_NEAR(-3.556712, bodies[1].V.X, 5e-6);
  EXPECT_EQ(29780, bodies[1].V.Y);
  EXPECT_NEAR(3.202650e-3, bodies[0].P.X, 5e-9);
  EXPECT_NEAR(1.912599e-7, bodies[0].P.Y, 5e-13);
  EXPECT_NEAR(1.067550e-5, bodies[0].V.X, 5e-11);
  EXPECT_NEAR(6.375329e-10, bodies[0].V.Y, 5e-16);
}

TEST_F(AdvanceBodiesTest, CoincidentBodiesTurnEveryBodyIntoNotANumber) {
  // The zero distance between the first two bodies reaches every body through the sums, including
  // the far third one.
  TAstrels bodies{MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {5, 5, 5}), MakeBody(1e20f, {1e9f, 0, 0})};
  AdvanceBodies(bodies, 6);
  for (const TAstrel& body : bodies) {
    EXPECT_TRUE(std::isnan(body.P.X) && std::isnan(body.P.Y) && std::isnan(body.P.Z));
    EXPECT_TRUE(std::isnan(body.V.X) && std::isnan(body.V.Y) && std::isnan(body.V.Z));
  }
}

TEST_F(AdvanceBodiesTest, OnlyPositionAndVelocityChange) {
  TAstrels bodies = RandomCluster(5, 7);
  bodies[2].Color = 0x123456;
  // A colour and name that are not the defaults let the test see a change to them.
  bodies[2].Name = {3, {'a', 'b', 'c'}};
  const TAstrels before = bodies;
  AdvanceBodies(bodies, 60);
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    EXPECT_EQ(before[k].Color, bodies[k].Color);
    EXPECT_EQ(0, std::memcmp(&before[k].Name, &bodies[k].Name, sizeof(TShortName)));
    EXPECT_EQ(Bits(before[k].M), Bits(bodies[k].M));
    EXPECT_EQ(Bits(before[k].R), Bits(bodies[k].R));
  }
}

// The fast step shares work between components, pairs and passes; none of it may move a bit.
TEST_F(AdvanceBodiesTest, MatchesThePlainTranscriptionBitForBit) {
  struct Case {
    std::size_t bodies;
    float dt;
    int steps;
  };
  // These run from 2 to 254 bodies, several steps each, so any bit that differed would be carried
  // into later steps.
  for (const Case& c : {Case{2, 6, 50}, Case{3, 600, 50}, Case{17, 60, 20}, Case{64, 600, 5}, Case{254, 600, 2}}) {
    TAstrels fast = RandomCluster(c.bodies, static_cast<std::uint32_t>(c.bodies));
    TAstrels plain = fast;
    for (int step = 0; step < c.steps; ++step) {
      AdvanceBodies(fast, c.dt);
      ReferenceAdvanceBodies(plain, c.dt);
    }
    ASSERT_TRUE(SameBits(fast, plain)) << c.bodies << " bodies";
  }
}

// A pull too small for a single leaves an accumulator at −0; a later partner on the same
// coordinate adds s_j − s_i = +0, which makes it +0. Adding −(s_i − s_j) = −0 would not.
TEST_F(AdvanceBodiesTest, AZeroDifferenceIsPositiveForBothBodiesOfAPair) {
  TAstrels fast{MakeBody(1, {0, 0, 0}, {-0.0f, 0, 0}), MakeBody(1e-20f, {-1e10f, 0, 0}),
                MakeBody(1e-20f, {0, 1e10f, 0})};
  TAstrels plain = fast;
  AdvanceBodies(fast, 600);
  ReferenceAdvanceBodies(plain, 600);
  // The plain transcription's sign is checked first, and then the fast step must match it in every
  // bit.
  EXPECT_EQ(Bits(+0.0f), Bits(plain[0].V.X));
  EXPECT_TRUE(SameBits(fast, plain));
}

}  // namespace
