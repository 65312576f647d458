/*
 * Checks OrbitCurve and OrbitCurves. OrbitCurve samples the conic that a state vector traces about
 * its primary under a given gravitational parameter. OrbitCurves does the same for each body of a
 * set that has a primary and places the points about that primary. Cases start from orbital
 * elements through StateFromElements, so the same elements say where every point must lie.
 * ExpectOnTheConic holds each point to the focal-distance property and to the plane of r × v. The
 * tests then add closure and apsides for ellipses, the reach bound and the body's place for open
 * arcs, and empty curves for degenerate states.
 */
#include "view/orbit_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/advance_bodies.h"
#include "test_bodies.h"

using namespace sferion;

namespace {

using Point = std::array<double, 3>;

constexpr long double Degrees = std::numbers::pi_v<long double> / 180;
const long double Mu = GravitationalParameter(2e30L, 6e24L);

double Norm(const Point& a) { return std::hypot(a[0], a[1], a[2]); }
Point Minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point Of(const TVector3& v) { return {double(v.X), double(v.Y), double(v.Z)}; }
double Dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point Cross(const Point& a, const Point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

struct Case {
  const char* name;
  TOrbitalElements elements;
};

// The conic's own property, checked at every point: an ellipse's distances from its two foci
// add to 2a, a hyperbola's near branch is 2|a| nearer the primary than the other focus.
void ExpectOnTheConic(const std::vector<Point>& points, const TOrbitalElements& elements) {
  const long double a = elements.SemiMajorAxis, e = elements.Eccentricity;
  // The same orbit at true anomaly 0 gives the pericentre's position, and the second focus lies on
  // that line.
  TOrbitalElements atPericentre = elements;
  atPericentre.TrueAnomaly = 0;
  const Point pericentre = Of(StateFromElements(atPericentre, Mu).Position);
  const double q = double(a * (1 - e));
  ASSERT_NEAR(Norm(pericentre), q, 1e-12 * q);
  // The second focus is 2ae from the primary along the pericentre's line. For a = 1.5e11 and e =
  // 0.5, q = 7.5e10 and k = −2, so it sits 1.5e11 m on the apocentre side. For a hyperbola, a < 0
  // makes k positive and puts it beyond the pericentre. A circle gives k = 0, the primary itself.
  const double k = double(-2 * a * e / q);
  const Point other{k * pericentre[0], k * pericentre[1], k * pericentre[2]};
  const TStateVector state = StateFromElements(elements, Mu);
  // r × v of the actual state is the plane's normal; dividing by its length turns each dot product
  // into a distance off the plane.
  const Point normal = Cross(Of(state.Position), Of(state.Velocity));
  for (const Point& p : points) {
    // For a = −1e11 and e = 1.5, the far focus is 3e11 m out and the near branch stays 2e11 m
    // nearer the primary than to it.
    const double sum = e < 1 ? Norm(p) + Norm(Minus(p, other)) : Norm(Minus(p, other)) - Norm(p);
    EXPECT_NEAR(sum, double(2 * std::fabs(a)), 1e-9 * double(std::fabs(a)));
    EXPECT_NEAR(Dot(p, normal) / Norm(normal), 0, 1e-9 * Norm(p));  // in the orbit's plane
  }
}

TEST(OrbitCurves, AnEllipseClosesWithItsPericentreAndApocentreWhereTheElementsSay) {
  const Case cases[] = {
      {"a circle", {1.5e11L, 0, 0, 0, 0, 0.3L}},
      {"a moderate ellipse, inclined", {1.5e11L, 0.5L, 30 * Degrees, 40 * Degrees, 70 * Degrees, 2.0L}},
      {"a long ellipse near its apocentre", {4e12L, 0.95L, 10 * Degrees, 200 * Degrees, 110 * Degrees, 3.0L}},
      {"retrograde", {7e10L, 0.2L, 170 * Degrees, 10 * Degrees, 300 * Degrees, -1.0L}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 120 segments give 121 points, and first and last must be equal bit for bit, so the drawn
    // ellipse closes without a gap.
    const std::vector<Point> points = OrbitCurve(StateFromElements(c.elements, Mu), Mu, 120);
    ASSERT_EQ(points.size(), 121u);
    EXPECT_EQ(points.front(), points.back());
    ExpectOnTheConic(points, c.elements);
    const long double a = c.elements.SemiMajorAxis, e = c.elements.Eccentricity;
    double nearest = Norm(points[0]), farthest = nearest;
    for (const Point& p : points) nearest = std::min(nearest, Norm(p)), farthest = std::max(farthest, Norm(p));
    EXPECT_NEAR(nearest, double(a * (1 - e)), 1e-9 * double(a));
    EXPECT_NEAR(farthest, double(a * (1 + e)), 1e-9 * double(a));
    EXPECT_NEAR(Norm(points[0]), double(a * (1 - e)), 1e-9 * double(a));  // it starts at the pericentre
    EXPECT_NEAR(Norm(points[60]), double(a * (1 + e)), 1e-9 * double(a));
    // Evenly spread: no gap much wider than the ellipse's length over the points.
    double gap = 0;
    for (std::size_t n = 1; n < points.size(); ++n) gap = std::max(gap, Norm(Minus(points[n], points[n - 1])));
    // 2πa is no less than any ellipse's perimeter, so a 120th of it, with 1% slack, bounds every
    // chord between neighbours.
    EXPECT_LT(gap, 2 * std::numbers::pi * double(a) / 120 * 1.01);
  }
}

TEST(OrbitCurves, AnOpenOrbitIsABoundedArcThroughTheBody) {
  const Case cases[] = {
      {"a hyperbola, coming in", {-1e11L, 1.5L, 0, 0, 0, -1.2L}},
      {"a hyperbola, going out, inclined", {-3e10L, 3, 50 * Degrees, 20 * Degrees, 80 * Degrees, 1.5L}},
      {"at the pericentre", {-1e11L, 2, 100 * Degrees, 0, 10 * Degrees, 0}},
      {"all but a parabola", {-1e20L, 1 + 1e-9L, 0, 0, 0, 1.0L}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TStateVector state = StateFromElements(c.elements, Mu);
    // 100 segments give 101 points, and the arc may carry one more.
    const std::vector<Point> points = OrbitCurve(state, Mu, 100);
    ASSERT_GE(points.size(), 101u);
    ASSERT_LE(points.size(), 102u);
    ExpectOnTheConic(points, c.elements);
    const Point body = Of(state.Position);
    // Both ends must sit where the distance from the primary reaches OpenArcReach times the body's
    // own distance, and no point may lie beyond it.
    const double reach = double(OpenArcReach) * Norm(body);
    for (const Point& p : points) EXPECT_LE(Norm(p), reach * (1 + 1e-12));
    EXPECT_NEAR(Norm(points.front()), reach, 1e-9 * reach);  // both ends at the bound
    EXPECT_NEAR(Norm(points.back()), reach, 1e-9 * reach);
    // The body's place must be a point strictly inside the arc, so the arc reaches both ways from
    // it.
    const auto at = std::find_if(points.begin(), points.end(),
                                 [&](const Point& p) { return Norm(Minus(p, body)) <= 1e-9 * Norm(body); });
    ASSERT_NE(at, points.end()) << "the body's place is not on the arc";
    EXPECT_NE(at, points.begin());
    EXPECT_NE(at, points.end() - 1);
    // One unbroken stretch: the pericentre lies between the ends, nearest of all.
    double nearest = reach;
    for (const Point& p : points) nearest = std::min(nearest, Norm(p));
    // Both factors are negative for a hyperbola, so q is positive. In the near-parabola case, a =
    // −1e20 and e − 1 = 1e-9 give q = 1e11. The sampling need not land on the pericentre, hence
    // the looser 1e-3.
    const double q = double(c.elements.SemiMajorAxis * (1 - c.elements.Eccentricity));
    EXPECT_NEAR(nearest, q, 1e-3 * q);
  }
}

TEST(OrbitCurves, AStateWithoutAPlaneOrAMassHasNoCurve) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    const char* name;
    TStateVector state;
    long double mu;
  } cases[] = {
      {"falling straight in", {{1e11L, 0, 0}, {-3e4L, 0, 0}}, Mu},
      {"at rest", {{1e11L, 0, 0}, {0, 0, 0}}, Mu},
      {"at the primary's place", {{0, 0, 0}, {0, 3e4L, 0}}, Mu},
      {"no mass", {{1e11L, 0, 0}, {0, 3e4L, 0}}, 0},
      {"a place not a number", {{nan, 0, 0}, {0, 3e4L, 0}}, Mu},
      {"a speed not a number", {{1e11L, 0, 0}, {0, nan, 0}}, Mu},
  };
  // Radial motion and rest give r × v = 0, and the primary's place gives r = 0. Zero μ or a NaN
  // leaves nothing to solve. In every case the curve must be empty rather than degenerate.
  for (const auto& c : cases) EXPECT_TRUE(OrbitCurve(c.state, c.mu).empty()) << c.name;
}

TEST(OrbitCurves, EachBodyCirclesItsPrimaryWhereThePrimaryIsShown) {
  // A sun away from the origin (as a frame leaves it), a planet on a circle about it and a
  // moon on a circle about the planet.
  const float sunX = 3e10f, sunY = -2e10f;
  const double earthDistance = 1.5e11, moonDistance = 3.84e8;
  // Circular speed √(μ/r) for each pair. The moon's velocity adds its own to the Earth's, so it
  // circles the moving Earth.
  const double earthSpeed = std::sqrt(double(GravitationalParameter(2e30L, 6e24L)) / earthDistance);
  const double moonSpeed = std::sqrt(double(GravitationalParameter(6e24L, 7.3e22L)) / moonDistance);
  const TAstrels bodies = {
      MakeBody(2e30f, {sunX, sunY, 0}),
      MakeBody(6e24f, {sunX + float(earthDistance), sunY, 0}, {0, float(earthSpeed), 0}),
      MakeBody(7.3e22f, {sunX + float(earthDistance + moonDistance), sunY, 0}, {0, float(earthSpeed + moonSpeed), 0}),
  };
  const std::vector<TOrbitCurve> curves = OrbitCurves(bodies);
  ASSERT_EQ(curves.size(), 2u);  // the sun has no primary
  const struct {
    std::size_t body, primary;
    double distance;
  } expected[] = {{1, 0, earthDistance}, {2, 1, moonDistance}};
  for (std::size_t n = 0; n < 2; ++n) {
    const TOrbitCurve& curve = curves[n];
    EXPECT_EQ(curve.Body, expected[n].body);
    EXPECT_EQ(curve.Primary, expected[n].primary);
    ASSERT_EQ(curve.Points.size(), std::size_t(OrbitCurvePoints) + 1);
    // The points are in the set's frame, so each distance is taken from the primary's place there.
    const T3DPoint& centre = bodies[curve.Primary].P;
    for (const T3DPoint& p : curve.Points) {
      // Singles near 1.5e11 m are 16384 m apart, about 4e-5 of the moon's 3.84e8 m.
      const double distance = std::hypot(double(p.X) - centre.X, double(p.Y) - centre.Y, double(p.Z) - centre.Z);
      // The single-precision places round the moon's orbit by a few km at the Earth's distance.
      EXPECT_NEAR(distance, expected[n].distance, 1e-3 * expected[n].distance);
    }
  }
}

}  // namespace
