/*
 * Checks the orbit entry form: text fields for distance, e, i, Ω, ω, ν, mass and radius, plus
 * flags, a name and a colour. ReadOrbitEntry turns the form into a TOrbitChoice or a
 * TOrbitEntryError naming the field and the reason. BodyFromOrbitEntry builds a body about a given
 * central one. Each made body is read back through OrbitOfPair against the same central body, so
 * the tests compare elements rather than positions. Pericentre makes the distance a pericentre
 * instead of a semi-major axis, and Circular takes the distance alone.
 */
#include "data/orbit_entry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/astronomical_units.h"
#include "model/body_name.h"
#include "test_bodies.h"

using namespace sferion;

namespace {

constexpr long double Degree = PiL / 180;

// Wraps a − b into (−π, π], so angles a turn apart compare equal. For 350° against 10°, fmod gives
// 340°, which becomes −20°; −340° becomes 20°.
long double AngleDifference(long double a, long double b) {
  long double d = std::fmod(a - b, 2 * PiL);
  if (d > PiL) d -= 2 * PiL;
  if (d <= -PiL) d += 2 * PiL;
  return d;
}

// Mass defaults to "0" and radius to "1", so cases that leave them out still make a body about a
// massive central one.
TOrbitEntry Entry(std::string distance, std::string e, std::string i, std::string node, std::string pericentre,
                  std::string anomaly, std::string mass = "0", std::string radius = "1") {
  TOrbitEntry entry;
  entry.Distance = std::move(distance);
  entry.Eccentricity = std::move(e);
  entry.Inclination = std::move(i);
  entry.AscendingNode = std::move(node);
  entry.ArgumentOfPericentre = std::move(pericentre);
  entry.TrueAnomaly = std::move(anomaly);
  entry.Mass = std::move(mass);
  entry.Radius = std::move(radius);
  return entry;
}

struct Measured {
  const char* what;
  TOrbitEntry entry;
  TAstrel central;
  TOrbitalElements expected;  // angles in radians
  long double tolerance;      // relative in a and e, radians in the angles: the records' singles
};

// At rest at the origin, so the elements read back about it are those entered, up to the singles'
// rounding.
const TAstrel Sun = MakeBody(1.989e30f, {0, 0, 0});
// The Earth where it is: the places of a moon about it are singles of the Earth's size, so
// that the moon's orbit comes back only to a part in 10⁴ or so.
const TAstrel Earth = MakeBody(5.97e24f, {1.496e11f, 0, 0}, {0, 29780, 0});

// The hyperbola case enters its pericentre q = 2 au, so a = q/(1 − e) = 2 au/(−0.5) = −4 au. Its ν
// = −40° is expected back as the same angle, 320°.
const Measured Cases[] = {
    {"an ellipse by its semi-major axis, plain numbers",
     Entry("1.5e11", "0.2", "10", "40", "60", "100", "6e24", "6.4e6"),
     Sun,
     {1.5e11L, 0.2L, 10 * Degree, 40 * Degree, 60 * Degree, 100 * Degree},
     1e-6L},
    {"units: au for the distance, Earth masses and km",
     Entry("1 au", "0.0167", "0", "0", "102.9", "30", "1 M_earth", "6371 km"),
     Sun,
     {AstronomicalUnit, 0.0167L, 0, 0, 102.9L * Degree, 30 * Degree},
     1e-6L},
    {"a hyperbola by its pericentre",
     Entry("2 au", "1.5", "120", "200", "10", "-40", "1e20", "0"),
     Sun,
     // q = a(1 − e)
     {2 * AstronomicalUnit / (1 - 1.5L), 1.5L, 120 * Degree, 200 * Degree, 10 * Degree, 320 * Degree},
     1e-6L},
    {"a moon about the Earth where it stands",
     Entry("384400 km", "0.0549", "5.1", "125", "318", "135", "7.35e22"),
     Earth,
     {3.844e8L, 0.0549L, 5.1L * Degree, 125 * Degree, 318 * Degree, 135 * Degree},
     3e-3L},
};

}  // namespace

TEST(OrbitEntry, TheNewBodyIsOnTheOrbitEntered) {
  for (const Measured& c : Cases) {
    SCOPED_TRACE(c.what);
    TOrbitEntry entry = c.entry;
    // Only the hyperbola needs the flag: read as a semi-major axis, a distance demands e below
    // one.
    entry.Pericentre = c.expected.Eccentricity > 1;
    // A name outside ASCII and a colour must both reach the body unchanged, the name as DecodeName
    // returns it.
    entry.Name = "Луна";
    entry.Color = 0x00C0C0C0;
    const auto made = BodyFromOrbitEntry(c.central, entry, ".");
    ASSERT_TRUE(std::holds_alternative<TAstrel>(made));
    const TAstrel& body = std::get<TAstrel>(made);
    EXPECT_EQ(DecodeName(body.Name), "Луна");
    EXPECT_EQ(body.Color, 0x00C0C0C0u);
    const TOrbitalElements got = OrbitOfPair(c.central, body).Elements;
    const TOrbitalElements& want = c.expected;
    EXPECT_NEAR(got.SemiMajorAxis / want.SemiMajorAxis, 1, c.tolerance);
    // e is compared absolutely, scaled up when above one, so e = 1.5 gets 1.5 times the tolerance.
    EXPECT_NEAR(got.Eccentricity, want.Eccentricity, c.tolerance * std::max(1.0L, want.Eccentricity));
    EXPECT_NEAR(AngleDifference(got.Inclination, want.Inclination), 0, c.tolerance);
    // In the plane the node is undefined and ω counts from +x instead: their sum is the angle.
    if (want.Inclination != 0) {
      EXPECT_NEAR(AngleDifference(got.AscendingNode, want.AscendingNode), 0, c.tolerance);
    }
    EXPECT_NEAR(
        AngleDifference(got.AscendingNode + got.ArgumentOfPericentre, want.AscendingNode + want.ArgumentOfPericentre),
        0, 10 * c.tolerance);
    EXPECT_NEAR(AngleDifference(got.TrueAnomaly, want.TrueAnomaly), 0, 10 * c.tolerance);
  }
}

TEST(OrbitEntry, TheMassAndRadiusAreStoredAsACellStoresThem) {
  const auto made = BodyFromOrbitEntry(Sun, Entry("1 au", "0", "0", "0", "0", "0", "1 M_earth", "1 R_earth"), ".");
  ASSERT_TRUE(std::holds_alternative<TAstrel>(made));
  // Bits must match a plain cast of each constant, so "1 M_earth" and "1 R_earth" must round to
  // the same single that the constant does.
  EXPECT_EQ(Bits(std::get<TAstrel>(made).M), Bits(static_cast<float>(EarthMass)));
  EXPECT_EQ(Bits(std::get<TAstrel>(made).R), Bits(static_cast<float>(EarthRadius)));
}

// A circle is its radius alone: whatever the other fields say, the body stands at +x from the
// central one and moves along +y at the circular speed.
TEST(OrbitEntry, ACircleTakesOnlyItsRadius) {
  // The text "not read" in e, an empty i and "x" in Ω would be refused in any other entry; a
  // circle must ignore them. The mass "1" is the body's and enters the parameter below.
  TOrbitEntry entry = Entry("1 au", "not read", "", "x", "", "", "1", "2");
  entry.Circular = true;
  // The central body is off the origin and moving, so the body's place and velocity must be
  // offsets from it. x grows by 1 au, y stays, and the 100 m/s along x carries over.
  const TAstrel central = MakeBody(1.989e30f, {1e9f, 2e9f, 0}, {100, 0, 0});
  const auto made = BodyFromOrbitEntry(central, entry, ".");
  ASSERT_TRUE(std::holds_alternative<TAstrel>(made));
  const TAstrel& body = std::get<TAstrel>(made);
  EXPECT_EQ(body.P.X, static_cast<float>(1e9L + AstronomicalUnit));
  EXPECT_EQ(body.P.Y, 2e9f);
  EXPECT_EQ(body.P.Z, 0.0f);
  // Circular speed √(μ/r) at r = 1 au, added along +y to a central velocity that has no y part.
  const long double speed = std::sqrt(GravitationalParameter(central.M, 1) / AstronomicalUnit);
  EXPECT_EQ(body.V.X, 100.0f);
  EXPECT_EQ(body.V.Y, static_cast<float>(speed));
  EXPECT_EQ(body.V.Z, 0.0f);
}

// One number alone in a field is read in either separator, whichever is the user's: a plain
// number as well as one before a unit.
TEST(OrbitEntry, EveryFieldTakesEitherSeparator) {
  for (const char* separator : {",", "."}) {
    for (const char* point : {",", "."}) {
      SCOPED_TRACE(std::string("the user's separator ") + separator + ", typed " + point);
      // Turns each '#' into the typed separator, so "1#5e11" becomes "1.5e11" or "1,5e11" under
      // either setting.
      auto typed = [point](std::string text) {
        for (char& c : text)
          if (c == '#') c = *point;
        return text;
      };
      const auto made = BodyFromOrbitEntry(Sun,
                                           Entry(typed("1#5e11"), typed("0#1"), typed("10#5"), typed("40#25"),
                                                 typed("60#5"), typed("100#5"), typed("1#5"), typed("2#5")),
                                           separator);
      ASSERT_TRUE(std::holds_alternative<TAstrel>(made));
      const TAstrel& body = std::get<TAstrel>(made);
      // 1.5 and 2.5 are exact in single, so they compare exactly whichever separator was read.
      EXPECT_EQ(body.M, 1.5f);
      EXPECT_EQ(body.R, 2.5f);
      const TOrbitalElements got = OrbitOfPair(Sun, body).Elements;
      EXPECT_NEAR(got.SemiMajorAxis / 1.5e11L, 1, 1e-6L);
      EXPECT_NEAR(got.Eccentricity, 0.1L, 1e-6L);
      EXPECT_NEAR(got.Inclination, 10.5L * Degree, 1e-6L);
      EXPECT_NEAR(AngleDifference(got.AscendingNode, 40.25L * Degree), 0, 1e-6L);
      EXPECT_NEAR(AngleDifference(got.ArgumentOfPericentre, 60.5L * Degree), 0, 1e-5L);
      EXPECT_NEAR(AngleDifference(got.TrueAnomaly, 100.5L * Degree), 0, 1e-5L);
      // Before a unit, as the table's cells take it.
      const auto withUnits = BodyFromOrbitEntry(
          Sun, Entry(typed("1#5 au"), "0", "0", "0", "0", "0", typed("0#5 M_earth"), "1"), separator);
      ASSERT_TRUE(std::holds_alternative<TAstrel>(withUnits));
      EXPECT_NEAR(OrbitOfPair(Sun, std::get<TAstrel>(withUnits)).Elements.SemiMajorAxis / (1.5L * AstronomicalUnit), 1,
                  1e-6L);
    }
  }
  // Still one number: two separators, or a grouping, are no number.
  for (const char* e : {"0.1.2", "0,1,2", "0,1.2"})
    EXPECT_TRUE(
        std::holds_alternative<TOrbitEntryError>(BodyFromOrbitEntry(Sun, Entry("1 au", e, "0", "0", "0", "0"), ",")))
        << e;
}

TEST(OrbitEntry, WhatMakesNoOrbitNamesTheFieldAndWhy) {
  using R = TOrbitEntryError::TReason;
  struct Bad {
    const char* what;
    TOrbitEntry entry;
    bool pericentre;
    TAstrel central;
    TOrbitField field;
    R reason;
  };
  // A massless central body with a body of mass "0" leaves the pair no parameter, and the error is
  // laid on the Mass field.
  const TAstrel weightless = MakeBody(0, {0, 0, 0});
  // The distance's meaning changes the verdict: e = 1 by a semi-major axis is NotBelowOne, but by
  // a pericentre it is Parabola. A hyperbola needs |ν| < acos(−1/e), which is 120° for e = 2, so ν
  // = 120 is refused. "1e40" reads as a number but exceeds the largest single, about 3.4e38.
  const Bad cases[] = {
      {"no distance", Entry("", "0", "0", "0", "0", "0"), false, Sun, TOrbitField::Distance, R::NotANumber},
      {"a mass for a distance", Entry("1 kg", "0", "0", "0", "0", "0"), false, Sun, TOrbitField::Distance,
       R::NotANumber},
      {"an endless distance", Entry("INF", "0", "0", "0", "0", "0"), false, Sun, TOrbitField::Distance, R::NotANumber},
      {"a distance of zero", Entry("0 km", "0", "0", "0", "0", "0"), false, Sun, TOrbitField::Distance, R::NotPositive},
      {"a negative distance", Entry("-1 au", "0", "0", "0", "0", "0"), false, Sun, TOrbitField::Distance,
       R::NotPositive},
      {"e is no number", Entry("1 au", "e", "0", "0", "0", "0"), false, Sun, TOrbitField::Eccentricity, R::NotANumber},
      {"e below zero", Entry("1 au", "-0.1", "0", "0", "0", "0"), false, Sun, TOrbitField::Eccentricity, R::Negative},
      {"a hyperbola by its semi-major axis", Entry("1 au", "1.2", "0", "0", "0", "0"), false, Sun,
       TOrbitField::Eccentricity, R::NotBelowOne},
      {"e = 1 by a semi-major axis", Entry("1 au", "1", "0", "0", "0", "0"), false, Sun, TOrbitField::Eccentricity,
       R::NotBelowOne},
      {"a parabola", Entry("1 au", "1", "0", "0", "0", "0"), true, Sun, TOrbitField::Eccentricity, R::Parabola},
      {"i is no number", Entry("1 au", "0", "", "0", "0", "0"), false, Sun, TOrbitField::Inclination, R::NotANumber},
      {"i beyond 180°", Entry("1 au", "0", "181", "0", "0", "0"), false, Sun, TOrbitField::Inclination,
       R::InclinationRange},
      {"i below 0°", Entry("1 au", "0", "-1", "0", "0", "0"), false, Sun, TOrbitField::Inclination,
       R::InclinationRange},
      {"Ω with a unit", Entry("1 au", "0", "0", "1 m", "0", "0"), false, Sun, TOrbitField::AscendingNode,
       R::NotANumber},
      {"ω is no number", Entry("1 au", "0", "0", "0", "x", "0"), false, Sun, TOrbitField::ArgumentOfPericentre,
       R::NotANumber},
      {"ν is no number", Entry("1 au", "0", "0", "0", "0", "NAN"), false, Sun, TOrbitField::TrueAnomaly, R::NotANumber},
      {"a hyperbola beyond its asymptote", Entry("1 au", "2", "0", "0", "0", "120"), true, Sun,
       TOrbitField::TrueAnomaly, R::BeyondAsymptote},
      {"a length for the mass", Entry("1 au", "0", "0", "0", "0", "0", "1 au"), false, Sun, TOrbitField::Mass,
       R::NotANumber},
      {"a negative mass", Entry("1 au", "0", "0", "0", "0", "0", "-1"), false, Sun, TOrbitField::Mass, R::Negative},
      {"a speed for the radius", Entry("1 au", "0", "0", "0", "0", "0", "1", "1 km/s"), false, Sun, TOrbitField::Radius,
       R::NotANumber},
      {"a negative radius", Entry("1 au", "0", "0", "0", "0", "0", "1", "-1"), false, Sun, TOrbitField::Radius,
       R::Negative},
      {"nothing to orbit", Entry("1 au", "0", "0", "0", "0", "0", "0"), false, weightless, TOrbitField::Mass,
       R::NoMass},
      {"beyond single precision", Entry("1e40", "0", "0", "0", "0", "0"), false, Sun, TOrbitField::Distance,
       R::TooLarge},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    TOrbitEntry entry = c.entry;
    entry.Pericentre = c.pericentre;
    const auto made = BodyFromOrbitEntry(c.central, entry, ".");
    ASSERT_TRUE(std::holds_alternative<TOrbitEntryError>(made));
    EXPECT_EQ(std::get<TOrbitEntryError>(made).Field, c.field);
    EXPECT_EQ(std::get<TOrbitEntryError>(made).Reason, c.reason);
  }
}

// A hyperbola of e = 2 reaches |ν| < 120° only: the message can say so.
TEST(OrbitEntry, BeyondTheAsymptoteTellsHowFarTheBranchReaches) {
  // acos(−1/2) = 120°, so ν = −130° is past the asymptote. Limit carries 120 in degrees for the
  // message.
  TOrbitEntry entry = Entry("1 au", "2", "0", "0", "0", "-130");
  entry.Pericentre = true;
  const auto made = BodyFromOrbitEntry(Sun, entry, ".");
  ASSERT_TRUE(std::holds_alternative<TOrbitEntryError>(made));
  EXPECT_NEAR(std::get<TOrbitEntryError>(made).Limit, 120, 1e-12);
}

namespace {

// Each field is read once, with nothing to show what it read as: a number half written, not a
// number or one beyond the range is refused, naming the field, where the table's grammar would
// read "1e" as 1, "." as 0 or "1e999" as an infinity. Either separator and the units stay.
TEST(OrbitEntry, AFieldTakesOnlyANumberWrittenInFull) {
  using R = TOrbitEntryError::TReason;
  const TOrbitField fields[] = {TOrbitField::Distance,
                                TOrbitField::Eccentricity,
                                TOrbitField::Inclination,
                                TOrbitField::AscendingNode,
                                TOrbitField::ArgumentOfPericentre,
                                TOrbitField::TrueAnomaly,
                                TOrbitField::Mass,
                                TOrbitField::Radius};
  // Returns a reference to the text behind a field, so one loop can write into any field in place.
  auto fieldText = [](TOrbitEntry& entry, TOrbitField field) -> std::string& {
    switch (field) {
      case TOrbitField::Distance:
        return entry.Distance;
      case TOrbitField::Eccentricity:
        return entry.Eccentricity;
      case TOrbitField::Inclination:
        return entry.Inclination;
      case TOrbitField::AscendingNode:
        return entry.AscendingNode;
      case TOrbitField::ArgumentOfPericentre:
        return entry.ArgumentOfPericentre;
      case TOrbitField::TrueAnomaly:
        return entry.TrueAnomaly;
      case TOrbitField::Mass:
        return entry.Mass;
      case TOrbitField::Radius:
        // Radius breaks out to the return after the switch, so every path, even a value outside
        // the listed enumerators, yields a reference.
        break;
    }
    return entry.Radius;
  };
  const struct {
    const char* text;
    R reason;
  } refused[] = {
      {"1e", R::NotANumber},     {"1e+", R::NotANumber},   {".", R::NotANumber},     {",", R::NotANumber},
      {".e5", R::NotANumber},    {"nan", R::NotANumber},   {"inf", R::NotANumber},   {"-INF", R::NotANumber},
      {"", R::NotANumber},       {" ", R::NotANumber},     {"1e999", R::OutOfRange}, {"-1e999", R::OutOfRange},
      {"1e4933", R::OutOfRange}, {"1e309", R::OutOfRange},
  };
  // 14 texts × 8 fields × 2 separators = 224 reads, each of which must name the field written
  // into.
  for (const char* separator : {".", ","})
    for (const TOrbitField field : fields)
      for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.text) + " in field " + std::to_string(static_cast<int>(field)) + " under '" +
                     separator + "'");
        // The base entry is valid under either separator, with e written "0,1", so the only fault
        // is the text put into the field under test.
        TOrbitEntry entry = Entry("1 au", "0,1", "10", "20", "30", "40", "1", "1");
        fieldText(entry, field) = c.text;
        const auto read = ReadOrbitEntry(entry, separator);
        ASSERT_TRUE(std::holds_alternative<TOrbitEntryError>(read));
        EXPECT_EQ(field, std::get<TOrbitEntryError>(read).Field);
        EXPECT_EQ(c.reason, std::get<TOrbitEntryError>(read).Reason);
      }
  // With a unit as well; a mass or a radius stored as a single is out of range beyond it.
  const struct {
    TOrbitField field;
    const char* text;
    R reason;
  } withUnits[] = {
      {TOrbitField::Distance, "1e au", R::NotANumber},   {TOrbitField::Distance, ". km", R::NotANumber},
      {TOrbitField::Distance, "nan au", R::NotANumber},  {TOrbitField::Distance, "1e999 au", R::OutOfRange},
      {TOrbitField::Mass, "inf Msun", R::NotANumber},    {TOrbitField::Mass, "1e+ kg", R::NotANumber},
      {TOrbitField::Mass, "1e999 kg", R::OutOfRange},    {TOrbitField::Mass, "1e39", R::OutOfRange},
      {TOrbitField::Mass, "1e10 Msun", R::OutOfRange},   {TOrbitField::Radius, ".e5 R☉", R::NotANumber},
      {TOrbitField::Radius, "1e39 m", R::OutOfRange},    {TOrbitField::Radius, "1e300 pc", R::OutOfRange},
      {TOrbitField::Inclination, "10 m", R::NotANumber},
  };
  // A unit does not rescue a half-written number. Mass and radius are bounded after conversion:
  // "1e10 Msun" passes 3.4e38 kg. An angle takes no unit at all.
  for (const auto& c : withUnits) {
    SCOPED_TRACE(c.text);
    TOrbitEntry entry = Entry("1 au", "0.1", "10", "20", "30", "40", "1", "1");
    fieldText(entry, c.field) = c.text;
    const auto read = ReadOrbitEntry(entry, ".");
    ASSERT_TRUE(std::holds_alternative<TOrbitEntryError>(read));
    EXPECT_EQ(c.field, std::get<TOrbitEntryError>(read).Field);
    EXPECT_EQ(c.reason, std::get<TOrbitEntryError>(read).Reason);
  }
  // Written in full they are taken, in either separator, with a digit on one side of it.
  for (const char* separator : {".", ","}) {
    // Each field shows another full form: outer spaces, a separator with a digit on one side only,
    // an explicit exponent sign, a capital E, and a comma under the point setting. "5.e3 km" is
    // 5e6 m.
    const auto read =
        ReadOrbitEntry(Entry(" 1.5e+11 ", ".1", "10.", "2,0e1", "+30", "4E1", "1,5 M_earth", "5.e3 km"), separator);
    ASSERT_TRUE(std::holds_alternative<TOrbitChoice>(read)) << separator;
    const TOrbitChoice& choice = std::get<TOrbitChoice>(read);
    // Exact equality: the values read must be those the literals give. Ω entered as 2,0e1 must
    // equal 20·PiL/180 bit for bit.
    EXPECT_EQ(1.5e11L, choice.Elements.SemiMajorAxis);
    EXPECT_EQ(0.1L, choice.Elements.Eccentricity);
    EXPECT_EQ(20 * PiL / 180, choice.Elements.AscendingNode);
    EXPECT_EQ(static_cast<float>(1.5L * EarthMass), choice.Mass);
    EXPECT_EQ(5e6f, choice.Radius);
  }
}

}  // namespace
