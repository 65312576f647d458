/*
 * Checks the conversion between orbital elements and a Cartesian state about a central mass, with
 * StateFromElements going one way and ElementsFromState the other. Round trips test that
 * degenerate orbits come back with their undefined angles folded by convention. Hand-worked states
 * pin the orientation each angle gives. A radial fall yields undefined angles. A moon put on an
 * orbit about a float-stored Earth with BodyOnOrbit reads back through OrbitOfPair. The helpers
 * turn degrees into radians and compare angles modulo 2π and states relative to their size.
 */
#include "model/orbit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/astronomical_units.h"
#include "model/body_name.h"

using namespace sferion;

namespace {

constexpr long double Degree = PiL / 180;
// Shared by every test but the last, which builds its own parameter from the Earth record and the
// moon's mass.
const long double Mu = GravitationalParameter(SunMass, EarthMass);

// a, e, i, Ω, ω, ν with the angles in degrees.
TOrbitalElements Elements(long double a, long double e, long double i, long double node, long double pericentre,
                          long double anomaly) {
  // Only the four angles are scaled; a keeps its length unit and e is unitless.
  return {a, e, i * Degree, node * Degree, pericentre * Degree, anomaly * Degree};
}

// The difference of two angles, brought into (−π, π].
long double AngleDifference(long double a, long double b) {
  // fmod keeps the sign of a − b, so d lies in (−2π, 2π) and the two folds below are needed; a =
  // 0.1, b = 2π − 0.1 gives d ≈ −6.08, then +2π gives 0.2.
  long double d = std::fmod(a - b, 2 * PiL);
  if (d > PiL) d -= 2 * PiL;
  if (d <= -PiL) d += 2 * PiL;
  return d;
}

// Each component is held to the tolerance times the length of its whole vector, so a component
// that should be zero is judged against the vector's size rather than against zero.
void ExpectState(const TStateVector& expected, const TStateVector& actual, long double tolerance) {
  const long double r = std::hypot(expected.Position.X, expected.Position.Y, expected.Position.Z);
  const long double v = std::hypot(expected.Velocity.X, expected.Velocity.Y, expected.Velocity.Z);
  EXPECT_NEAR(expected.Position.X, actual.Position.X, tolerance * r);
  EXPECT_NEAR(expected.Position.Y, actual.Position.Y, tolerance * r);
  EXPECT_NEAR(expected.Position.Z, actual.Position.Z, tolerance * r);
  EXPECT_NEAR(expected.Velocity.X, actual.Velocity.X, tolerance * v);
  EXPECT_NEAR(expected.Velocity.Y, actual.Velocity.Y, tolerance * v);
  EXPECT_NEAR(expected.Velocity.Z, actual.Velocity.Z, tolerance * v);
}

struct RoundTrip {
  const char* what;
  TOrbitalElements given;
  // Circular orbits carry ω into ν, as in 50 + 60 = 110, and equatorial ones carry Ω into ω, as in
  // 40 + 50 = 90.
  TOrbitalElements back;  // the same orbit with the undefined angles as the convention gives them
};

// For retrograde planar orbits ω is measured as ω − Ω, 100 − 30 = 70. The retrograde circle puts ν
// from +x at 45 + 100 − 30 = 115. The hyperbola has a negative a.
const RoundTrip RoundTrips[] = {
    {"circular in the plane", Elements(AstronomicalUnit, 0, 0, 0, 0, 30), Elements(AstronomicalUnit, 0, 0, 0, 0, 30)},
    {"circular inclined: ω folds into ν", Elements(AstronomicalUnit, 0, 30, 40, 50, 60),
     Elements(AstronomicalUnit, 0, 30, 40, 0, 110)},
    {"eccentric in the plane: Ω folds into ω", Elements(AstronomicalUnit, 0.3, 0, 40, 50, 200),
     Elements(AstronomicalUnit, 0.3, 0, 0, 90, 200)},
    {"eccentric inclined", Elements(5.2 * AstronomicalUnit, 0.3, 60, 100, 250, 10),
     Elements(5.2 * AstronomicalUnit, 0.3, 60, 100, 250, 10)},
    {"barely inclined keeps its node", Elements(AstronomicalUnit, 0.1, 1e-7, 100, 20, 30),
     Elements(AstronomicalUnit, 0.1, 1e-7, 100, 20, 30)},
    {"e = 0.999 at pericentre", Elements(AstronomicalUnit, 0.999, 20, 300, 80, 0),
     Elements(AstronomicalUnit, 0.999, 20, 300, 80, 0)},
    {"e = 0.999 near apocentre", Elements(AstronomicalUnit, 0.999, 20, 300, 80, 179),
     Elements(AstronomicalUnit, 0.999, 20, 300, 80, 179)},
    {"e = 0.999 after pericentre", Elements(AstronomicalUnit, 0.999, 20, 300, 80, 5),
     Elements(AstronomicalUnit, 0.999, 20, 300, 80, 5)},
    {"retrograde in the plane: ω − Ω from +x", Elements(AstronomicalUnit, 0.5, 180, 30, 100, 45),
     Elements(AstronomicalUnit, 0.5, 180, 0, 70, 45)},
    {"retrograde circle: ν from +x", Elements(AstronomicalUnit, 0, 180, 30, 100, 45),
     Elements(AstronomicalUnit, 0, 180, 0, 0, 115)},
    {"hyperbola", Elements(-AstronomicalUnit, 1.5, 10, 20, 30, 60), Elements(-AstronomicalUnit, 1.5, 10, 20, 30, 60)},
};

TEST(Orbit, ElementsGoToAStateAndComeBack) {
  for (const RoundTrip& c : RoundTrips) {
    SCOPED_TRACE(c.what);
    const TStateVector state = StateFromElements(c.given, Mu);
    const TOsculatingOrbit orbit = ElementsFromState(state, Mu);
    const TOrbitalElements& back = orbit.Elements;
    // a is compared as a ratio, which works for the negative hyperbolic a too.
    EXPECT_NEAR(1.0L, back.SemiMajorAxis / c.back.SemiMajorAxis, 1e-15L);
    EXPECT_NEAR(c.back.Eccentricity, back.Eccentricity, 1e-15L);
    EXPECT_NEAR(0, AngleDifference(c.back.Inclination, back.Inclination), 1e-15L);
    EXPECT_NEAR(0, AngleDifference(c.back.AscendingNode, back.AscendingNode), 1e-13L);
    EXPECT_NEAR(0, AngleDifference(c.back.ArgumentOfPericentre, back.ArgumentOfPericentre), 1e-13L);
    EXPECT_NEAR(0, AngleDifference(c.back.TrueAnomaly, back.TrueAnomaly), 1e-13L);
    // Every returned angle must be canonical, in [0, 2π), whatever range the given angle was in.
    for (long double angle : {back.AscendingNode, back.ArgumentOfPericentre, back.TrueAnomaly}) {
      EXPECT_GE(angle, 0);
      EXPECT_LT(angle, 2 * PiL);
    }
    const long double a = c.given.SemiMajorAxis, e = c.given.Eccentricity;
    // q = a(1 − e) holds for both conics: a = −1 AU, e = 1.5 gives 0.5 AU.
    EXPECT_NEAR(1.0L, orbit.PericentreDistance / (a * (1 - e)), 1e-15L);
    // Only ellipses have a finite period, T = 2π√(a³/μ); open orbits must report infinity.
    if (e < 1)
      EXPECT_NEAR(1.0L, orbit.Period / (2 * PiL * std::sqrt(a * a * a / Mu)), 1e-15L);
    else
      EXPECT_TRUE(std::isinf(orbit.Period));
    // The canonical elements name the same state.
    ExpectState(state, StateFromElements(back, Mu), 1e-15L);
  }
}

// The orientation the convention promises, against states worked out by hand.
TEST(Orbit, TheAnglesTurnTheOrbitAsTheConventionSays) {
  const long double r = AstronomicalUnit, v = std::sqrt(Mu / r);
  // From vis-viva, v² = μ(2/q − 1/a) = μ(4/r − 1/r) = 3μ/r, which is μ·1.5/q since q = r/2.
  const long double q = r / 2, vq = std::sqrt(Mu * 1.5L / q);  // a = r, e = 0.5 at pericentre
  const struct {
    const char* what;
    TOrbitalElements elements;
    TStateVector state;
  } cases[] = {
      {"a quarter turn from +x", Elements(r, 0, 0, 0, 0, 90), {{0, r, 0}, {-v, 0, 0}}},
      {"ascending through +x", Elements(r, 0, 90, 0, 0, 0), {{r, 0, 0}, {0, 0, v}}},
      {"ascending through +y", Elements(r, 0, 90, 90, 0, 0), {{0, r, 0}, {0, 0, v}}},
      {"pericentre towards +y", Elements(r, 0.5, 0, 0, 90, 0), {{0, q, 0}, {-vq, 0, 0}}},
      {"clockwise seen from +z", Elements(r, 0, 180, 0, 0, 0), {{r, 0, 0}, {0, -v, 0}}},
      {"a circle of radius r", CircularOrbit(r, 90 * Degree), {{0, r, 0}, {-v, 0, 0}}},
  };
  // Only the forward direction is checked here, against the states written out above.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectState(c.state, StateFromElements(c.elements, Mu), 1e-15L);
  }
}

TEST(Orbit, AStraightFallHasNoPlane) {
  // The velocity points straight at the centre, so the angular momentum is zero. The orbit is then
  // a degenerate line with e = 1, and the plane and the anomaly are undefined.
  const TOsculatingOrbit orbit = ElementsFromState({{AstronomicalUnit, 0, 0}, {-1000, 0, 0}}, Mu);
  EXPECT_NEAR(1.0L, orbit.Elements.Eccentricity, 1e-15L);
  EXPECT_TRUE(std::isnan(orbit.Elements.Inclination));
  EXPECT_TRUE(std::isnan(orbit.Elements.TrueAnomaly));
}

// A new body is the central body's record plus the relative state, and the pair it makes
// reads back as the orbit it was put on, to the precision of the stored singles.
TEST(Orbit, ANewBodyOnAnOrbitAboutAnother) {
  TAstrel earth;
  // The body record holds singles, so mass, place and velocity are all rounded to float.
  earth.M = static_cast<float>(EarthMass);
  earth.P = {1.4e11f, -2e10f, 3e6f};
  earth.V = {4000, 29000, -5};
  const long double moonMass = 7.342e22L;
  const TOrbitalElements given = Elements(3.844e8L, 0.0549L, 5.145L, 125, 318, 135);
  // μ is taken from the float Earth mass plus the moon's mass, the same pair OrbitOfPair reads
  // back below.
  const TStateVector relative = StateFromElements(given, GravitationalParameter(earth.M, moonMass));
  const TAstrel moon = BodyOnOrbit(earth, relative, static_cast<float>(moonMass), 1.7374e6f, "Луна", 0xC8C8C8);

  EXPECT_EQ("Луна", DecodeName(moon.Name));
  EXPECT_EQ(0xC8C8C8, moon.Color);
  EXPECT_EQ(static_cast<float>(moonMass), moon.M);
  EXPECT_EQ(1.7374e6f, moon.R);
  // The new body's place and velocity are the long-double sums rounded once to float.
  EXPECT_EQ(static_cast<float>(earth.P.X + relative.Position.X), moon.P.X);
  EXPECT_EQ(static_cast<float>(earth.V.Z + relative.Velocity.Z), moon.V.Z);

  // The Earth's place is held to 2⁻²⁴ of 1.4e11 m, about 8 km, 2e-5 of the Moon's distance.
  const TOrbitalElements back = OrbitOfPair(earth, moon).Elements;
  // These tolerances are loose because of the float rounding described above, not because of the
  // conversion itself.
  EXPECT_NEAR(1.0L, back.SemiMajorAxis / given.SemiMajorAxis, 1e-4L);
  EXPECT_NEAR(given.Eccentricity, back.Eccentricity, 1e-4L);
  EXPECT_NEAR(given.Inclination, back.Inclination, 1e-4L);
  EXPECT_NEAR(given.AscendingNode, back.AscendingNode, 1e-3L);
  EXPECT_NEAR(0, AngleDifference(given.ArgumentOfPericentre, back.ArgumentOfPericentre), 1e-3L);
  EXPECT_NEAR(0, AngleDifference(given.TrueAnomaly, back.TrueAnomaly), 1e-3L);
}

}  // namespace
