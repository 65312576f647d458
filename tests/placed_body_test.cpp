#include "model/placed_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/body_name.h"
#include "model/colour.h"
#include "model/fp_environment.h"
#include "model/orbit.h"
#include "session/session.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

constexpr float SunM = 2e30f, EarthM = 6e24f;
constexpr float AU = 1.5e11f;

TAstrels SunAndEarth() {
  TAstrels bodies = {MakeBody(SunM, {0, 0, 0}, {0, 0, 0}, 7e8f), MakeBody(EarthM, {AU, 0, 0}, {0, 29800, 0}, 6.4e6f)};
  bodies[0].Color = PackColor(255, 255, 0);
  bodies[1].Color = PackColor(0, 0, 255);
  return bodies;
}

long double Distance(const T3DPoint& a, const T3DPoint& b) {
  const long double dx = (long double)a.X - b.X, dy = (long double)a.Y - b.Y, dz = (long double)a.Z - b.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TEST(StrongestPuller, IsTheLargestMassOverDistanceSquared) {
  TAstrels bodies = SunAndEarth();
  bodies.push_back(MakeBody(0, {AU + 1e7f, 0, 0}));  // massless, nearest: no pull
  struct Case {
    TVector3 At;
    std::optional<std::size_t> Puller;
  };
  const Case cases[] = {
      {{AU + 1e8L, 0, 0}, 1},   // within the Earth's reach
      {{AU + 1e10L, 0, 0}, 0},  // beyond it the Sun pulls harder
      {{-AU, 0, 0}, 0},
      {{0, 0, 0}, 1},  // at the Sun itself: the Sun takes no part
  };
  for (const Case& c : cases) EXPECT_EQ(c.Puller, StrongestPuller(bodies, c.At)) << double(c.At.X);
  EXPECT_FALSE(StrongestPuller({}, {1, 2, 3}).has_value());
  EXPECT_FALSE(StrongestPuller({MakeBody(0, {1, 0, 0})}, {0, 0, 0}).has_value());
}

TEST(LightColourBeside, TheColoursAreLightAndUnlikeEachOther) {
  for (std::size_t a = 0; a < LightColours.size(); ++a) {
    EXPECT_GE(LumaOf(LightColours[a]), LightLuma) << a;
    for (std::size_t b = a + 1; b < LightColours.size(); ++b)
      EXPECT_FALSE(ColoursAlike(LightColours[a], LightColours[b]));
  }
  EXPECT_TRUE(ColoursAlike(PackColor(0xF8, 0xF8, 0xA0), LightColours[0]));
  EXPECT_TRUE(ColoursAlike(PackColor(240, 210, 150) | 0x7F000000, PackColor(255, 210, 150)));  // the high byte aside
  EXPECT_FALSE(ColoursAlike(PackColor(255, 255, 160), PackColor(255, 255, 160 - AlikeLevels - 1)));
}

// The colour whose nearest holder is farthest away: a colour nobody has first, then the one
// held only far off. Distances along x from the new body at the origin.
TEST(LightColourBeside, TakesTheColourWhoseNearestHolderIsFarthest) {
  const auto at = [](float x, TColor colour) {
    TAstrel body = MakeBody(1, {x, 0, 0});
    body.Color = colour;
    return body;
  };
  const TColor yellow = PackColor(255, 255, 0), blue = PackColor(0, 0, 255);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    TAstrels bodies;
    TColor taken;
  };
  TAstrels allButOrange, allHeld;
  for (std::size_t c = 0; c < LightColours.size(); ++c) {
    if (c != 4) allButOrange.push_back(at(10, LightColours[c]));
    // Held at 1, 2, …, 8 in a shuffled order: the sixth colour at 8, the farthest.
    allHeld.push_back(at(float((c * 3) % 8 + 1), LightColours[c]));
  }
  allButOrange.push_back(at(1, PackColor(240, 210, 150)));  // a Venus beside it, alike to the light orange
  const Case cases[] = {
      {"no bodies", {}, LightColours[0]},
      {"dark bodies only", {at(1, yellow), at(2, blue)}, LightColours[0]},
      {"the first held, as kept at five bits", {at(1, PackColor(0xF8, 0xF8, 0xA0))}, LightColours[1]},
      // However far the holder, a colour nobody has goes first: a second body put far from the
      // first, past several others, still differs from it.
      {"the first held far beyond others",
       {at(1, yellow), at(2, blue), at(3, yellow), at(4, blue), at(5, yellow), at(6, blue), at(7, yellow),
        at(1e12f, LightColours[0])},
       LightColours[1]},
      {"a colour alike to one of them near", allButOrange, LightColours[0]},
      {"all held", allHeld, LightColours[5]},
      {"a holder whose place is not a number", {at(nan, LightColours[0])}, LightColours[0]},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.taken, LightColourBeside(c.bodies, {0, 0, 0})) << c.name;
    TAstrels reversed(c.bodies.rbegin(), c.bodies.rend());
    EXPECT_EQ(c.taken, LightColourBeside(reversed, {0, 0, 0})) << c.name << ", the bodies the other way round";
  }
}

// Bodies put one after another, each a little beside the last, as N and clicks put them:
// no two in a row alike, the first eight all different, and the ninth the colour of the one
// put farthest from it.
TEST(LightColourBeside, BodiesPutInARowDiffer) {
  TAstrels bodies = {MakeBody(2e30f, {0, 0, 0})};
  bodies[0].Color = PackColor(255, 220, 80);
  for (int k = 0; k < 9; ++k) {
    const TVector3 place{1e10L * (k + 1), 0, 0};
    TAstrel body = MakeBody(1, {float(place.X), 0, 0});
    body.Color = LightColourBeside(bodies, place);
    if (k > 0) {
      EXPECT_FALSE(ColoursAlike(body.Color, bodies.back().Color)) << k;
    }
    if (k < 8) {
      EXPECT_EQ(LightColours[static_cast<std::size_t>(k)], body.Color) << k;
    } else {
      EXPECT_EQ(bodies[1].Color, body.Color);
    }
    bodies.push_back(body);
  }
}

TEST(BodyPlacedInView, CircularAboutTheStrongestPullerWithItsNameMassAndRadius) {
  const TAstrels bodies = SunAndEarth();
  struct Case {
    TVector3 At, Normal;
    std::size_t Primary;
  };
  const Case cases[] = {
      {{0, AU / 2, 0}, {0, 0, 1}, 0},
      {{AU, 2e8L, 0}, {0, 0, 1}, 1},
      {{AU / 3, 0, AU / 3}, {-1, 0, 1}, 0},  // a tilted plane through the Sun
      {{AU / 3, 0, 0}, {1, 0, 0}, 0},        // the normal along the radius: any way square to it
  };
  for (const Case& c : cases) {
    const auto placed = BodyPlacedInView(bodies, c.At, c.Normal, "Тело 3");
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(c.Primary, placed->Primary);
    const TAstrel& body = placed->Body;
    const TAstrel& central = bodies[c.Primary];
    EXPECT_EQ("Тело 3", DecodeName(body.Name));
    EXPECT_FLOAT_EQ(central.M / 1000, body.M);
    EXPECT_FLOAT_EQ(central.R / 10, body.R);
    EXPECT_EQ(float(c.At.X), body.P.X);
    EXPECT_EQ(float(c.At.Y), body.P.Y);
    EXPECT_EQ(float(c.At.Z), body.P.Z);
    const TOsculatingOrbit orbit = OrbitOfPair(central, body);
    EXPECT_LT(orbit.Elements.Eccentricity, 1e-5L);
    EXPECT_NEAR(double(orbit.Elements.SemiMajorAxis), double(Distance(central.P, body.P)),
                1e-5 * double(Distance(central.P, body.P)));
    // The velocity relative to the puller lies in the plane, and turns the right-handed way.
    const long double rx = body.P.X - central.P.X, ry = body.P.Y - central.P.Y, rz = body.P.Z - central.P.Z;
    const long double vx = body.V.X - central.V.X, vy = body.V.Y - central.V.Y, vz = body.V.Z - central.V.Z;
    const long double speed = std::sqrt(vx * vx + vy * vy + vz * vz);
    const long double n = std::sqrt(c.Normal.X * c.Normal.X + c.Normal.Y * c.Normal.Y + c.Normal.Z * c.Normal.Z);
    const long double alongNormal = (vx * c.Normal.X + vy * c.Normal.Y + vz * c.Normal.Z) / (n * speed);
    if (c.Normal.X != 1) {
      EXPECT_NEAR(0, double(alongNormal), 1e-6);
      const long double turn =
          (ry * vz - rz * vy) * c.Normal.X + (rz * vx - rx * vz) * c.Normal.Y + (rx * vy - ry * vx) * c.Normal.Z;
      EXPECT_GT(turn, 0);
    }
  }
  EXPECT_FALSE(BodyPlacedInView({}, {1, 0, 0}, {0, 0, 1}, "x").has_value());
}

TEST(BodyPlacedInView, ADraggedVelocityIsTakenRelativeToThePuller) {
  const TAstrels bodies = SunAndEarth();
  const TVector3 at{AU, 1e8L, 0};
  const long double circular = CircularSpeed(EarthM, EarthM / 1000, 1e8L);
  EXPECT_NEAR(double(circular), std::sqrt(6.67e-11 * EarthM * 1.001 / 1e8), 1e-6 * double(circular));
  EXPECT_EQ(circular, DraggedSpeed(circular, PixelsPerCircularSpeed));
  EXPECT_EQ(circular / 2, DraggedSpeed(circular, PixelsPerCircularSpeed / 2));
  const auto placed = BodyPlacedInView(bodies, at, {0, 0, 1}, "x", TVector3{-500, 0, 700});
  ASSERT_TRUE(placed.has_value());
  EXPECT_EQ(1u, placed->Primary);
  EXPECT_EQ(-500.0f, placed->Body.V.X);
  EXPECT_EQ(29800.0f, placed->Body.V.Y);
  EXPECT_EQ(700.0f, placed->Body.V.Z);
}

// A body placed with a plain click stays at its distance from its primary over one period
// of the run that follows, the other bodies pulling at it too.
TEST(BodyPlacedInView, StaysOnItsCircleInTheRunThatFollows) {
  SetFloatingPointEnvironment();
  struct Case {
    TVector3 At, Normal;
    float Step;
  };
  const Case cases[] = {
      {{0, AU / 2, 0}, {0, 0, 1}, 3600},  // about the Sun, inside the Earth's orbit
      // A moon of the Earth, well within its reach. The places are singles 1 AU out, 16 km
      // apart: steps of a minute would round the Earth's and the moon's paths thousands of
      // times more than the orbit asks for, and drift by some per cent.
      {{AU, 1e8L, 0}, {0, 0, 1}, 300},
      {{AU / 3, 0, AU / 3}, {-1, 0, 1}, 3600},  // about the Sun, tilted
  };
  for (const Case& c : cases) {
    TAstrels bodies = SunAndEarth();
    const auto placed = BodyPlacedInView(bodies, c.At, c.Normal, "Тело 3");
    ASSERT_TRUE(placed.has_value());
    bodies.push_back(placed->Body);
    const TOsculatingOrbit orbit = OrbitOfPair(bodies[placed->Primary], placed->Body);
    const long double start = Distance(bodies[placed->Primary].P, placed->Body.P);
    TSession session;
    session.SetSampleInterval(std::nullopt);
    session.Commit(bodies);
    const int steps = int(std::ceil(double(orbit.Period) / c.Step));
    ASSERT_GT(steps, 1000);  // fine enough steps for the circle to be followed
    long double least = start, most = start;
    for (int k = 0; k < steps; k += 10) {
      session.Advance(c.Step, 10, TSampling::WhenDue);
      const long double r = Distance(session.Bodies()[placed->Primary].P, session.Bodies()[2].P);
      least = std::min(least, r);
      most = std::max(most, r);
    }
    EXPECT_LT(double((most - least) / start), 0.01) << double(c.At.X) << ' ' << double(c.At.Y);
  }
}

}  // namespace
