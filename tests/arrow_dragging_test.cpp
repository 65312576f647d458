#include "view/arrow_dragging.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/test_bodies.h"
#include "view/edit_plane.h"

using namespace sferion;

namespace {

ViewProjection Projection() {
  ViewProjection projection;
  projection.FieldOfView = 30;
  projection.Aspect = 400.0 / 300;
  projection.Width = 400;
  projection.Height = 300;
  return projection;
}

double Length(const TVector3& v) { return std::sqrt(double(v.X * v.X + v.Y * v.Y + v.Z * v.Z)); }

}  // namespace

TEST(ArrowDragging, TheHeadIsTakenWithinTheToleranceOfTheTipAsDrawn) {
  const TObserver observer{0, 0, 100, 30, 20, -35};
  const TAstrels shown = {MakeBody(1, {0, 0, 0}, {3, 1, 0}), MakeBody(1, {10, 0, 0}, {0, 2, 1})};
  const TArrows arrows = VelocityArrows(shown, {}, observer, Projection());
  ASSERT_EQ(arrows.Arrows.size(), 2u);
  ASSERT_FALSE(ArrowOf(arrows, 2).has_value());
  for (std::size_t body = 0; body < 2; ++body) {
    SCOPED_TRACE(body);
    const TArrow arrow = ArrowOf(arrows, body).value();
    EXPECT_EQ(arrow.Body, body);
    const auto tip = PointOnScreen(arrow.Tip, observer, Projection()).value();
    const auto tail = PointOnScreen(arrow.Tail, observer, Projection()).value();
    EXPECT_TRUE(OnArrowHead(arrow, tip[0], tip[1], observer, Projection()));
    EXPECT_TRUE(OnArrowHead(arrow, tip[0] + 3, tip[1] - 3, observer, Projection()));
    EXPECT_FALSE(OnArrowHead(arrow, tip[0] + ArrowGripTolerance + 0.5, tip[1], observer, Projection()));
    EXPECT_FALSE(OnArrowHead(arrow, tail[0], tail[1], observer, Projection()));
  }
}

TEST(ArrowDragging, MovingTheHeadAcrossTheScreenChangesTheVelocityByTheTipsShiftOverTheScale) {
  // Looking down the z axis from 100 m: at the tip's depth a pixel spans a known length.
  const TObserver observer{0, 0, 100, 30, 0, 0};
  const TAstrels shown = {MakeBody(1, {0, 0, 0}, {4, 0, 0})};
  const TArrows arrows = VelocityArrows(shown, {}, observer, Projection());
  const TArrow arrow = ArrowOf(arrows, 0).value();
  const double metresPerPixel = 1 / PixelsPerMetre(EyeDepth(arrow.Tip, observer), Projection());
  struct Case {
    double dx, dy;
  };
  for (const Case c : {Case{30, 0}, Case{0, -20}, Case{-15, 40}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    const std::array<double, 2> from{123, 77}, to{123 + c.dx, 77 + c.dy};
    const TVector3 change = DraggedArrowChange(arrow, arrows.Scale, from, to, observer, Projection()).value();
    // Right on the screen is +x, down is −y; nothing along the line of sight.
    EXPECT_NEAR(double(change.X), c.dx * metresPerPixel / arrows.Scale, 1e-9 * (1 + std::fabs(double(change.X))));
    EXPECT_NEAR(double(change.Y), -c.dy * metresPerPixel / arrows.Scale, 1e-9 * (1 + std::fabs(double(change.Y))));
    EXPECT_NEAR(double(change.Z), 0, 1e-12);
  }
  // The drag that takes the tip back onto the tail stops the body in the frame.
  const auto tip = PointOnScreen(arrow.Tip, observer, Projection()).value();
  const auto tail = PointOnScreen(arrow.Tail, observer, Projection()).value();
  const TVector3 stop = DraggedArrowChange(arrow, arrows.Scale, tip, tail, observer, Projection()).value();
  EXPECT_LT(Length({stop.X + 4, stop.Y, stop.Z}), 1e-4);
}

TEST(ArrowDragging, ATipBehindTheEyeOrNoScaleGivesNoChange) {
  const TObserver observer{0, 0, 100, 30, 0, 0};
  TArrow behind;
  behind.Tip = {0, 0, 200};
  EXPECT_FALSE(PointOnScreen(behind.Tip, observer, Projection()).has_value());
  EXPECT_FALSE(OnArrowHead(behind, 200, 150, observer, Projection()));
  EXPECT_FALSE(DraggedArrowChange(behind, 1, {0, 0}, {10, 10}, observer, Projection()).has_value());
  TArrow ahead;
  ahead.Tip = {0, 0, 0};
  EXPECT_FALSE(DraggedArrowChange(ahead, 0, {0, 0}, {10, 10}, observer, Projection()).has_value());
  EXPECT_FALSE(DraggedArrowChange(ahead, NAN, {0, 0}, {10, 10}, observer, Projection()).has_value());
  EXPECT_TRUE(DraggedArrowChange(ahead, 1, {0, 0}, {10, 10}, observer, Projection()).has_value());
}

TEST(ArrowDragging, TheChangeInTheFrameIsTheBodysOwnExceptAboutTheCentreOfMass) {
  const TAstrels bodies = {MakeBody(3, {0, 0, 0}, {1, 0, 0}), MakeBody(1, {10, 0, 0}, {0, 2, 0}),
                           MakeBody(0, {20, 0, 0}, {0, 0, 5})};
  const TVector3 change{4, -8, 2};
  struct Case {
    const char* name;
    TFrame frame;
    std::size_t body;
  };
  for (const Case& c : {Case{"the world", {TFrame::World, 0}, 1}, Case{"another body", {TFrame::Body, 0}, 1},
                        Case{"the centre of mass", {TFrame::CentreOfMass, 0}, 1},
                        Case{"the centre of mass, a massless body", {TFrame::CentreOfMass, 0}, 2}}) {
    SCOPED_TRACE(c.name);
    const TVector3 own = ChangeInFrame(bodies, c.frame, c.body, change);
    // Given that change, the body's velocity in the frame, measured afresh, changes by `change`.
    TAstrels changed = bodies;
    changed[c.body].V = {float(changed[c.body].V.X + own.X), float(changed[c.body].V.Y + own.Y),
                         float(changed[c.body].V.Z + own.Z)};
    const TVector3 before = FrameMotion(bodies, c.frame).Velocity, after = FrameMotion(changed, c.frame).Velocity;
    EXPECT_NEAR(double((changed[c.body].V.X - after.X) - (bodies[c.body].V.X - before.X)), 4, 1e-5);
    EXPECT_NEAR(double((changed[c.body].V.Y - after.Y) - (bodies[c.body].V.Y - before.Y)), -8, 1e-5);
    EXPECT_NEAR(double((changed[c.body].V.Z - after.Z) - (bodies[c.body].V.Z - before.Z)), 2, 1e-5);
  }
  // All the mass in one body: its velocity about the centre of mass is nought whatever it is.
  const TAstrels alone = {MakeBody(1, {0, 0, 0}, {1, 0, 0}), MakeBody(0, {1, 0, 0}, {0, 1, 0})};
  const TVector3 same = ChangeInFrame(alone, {TFrame::CentreOfMass, 0}, 0, change);
  EXPECT_EQ(same.X, change.X);
  EXPECT_EQ(same.Y, change.Y);
  EXPECT_EQ(same.Z, change.Z);
}

// The plane an edit moves in: plainly the screen's, with Shift the body's orbital plane.
namespace {

constexpr float SunMass = 2e30f, AU = 1.496e11f;

// The Sun, and a planet 1 au out whose orbit is tilted by `tilt` degrees about the x axis
// (prograde, or retrograde for a tilt past 90).
TAstrels SunAndPlanet(double tilt, T3DPoint sunVelocity = {0, 0, 0}) {
  const double t = tilt * 3.14159265358979323846 / 180;
  return {
      MakeBody(SunMass, {0, 0, 0}, sunVelocity, 7e8f),
      MakeBody(6e24f, {AU, 0, 0},
               {sunVelocity.X, float(sunVelocity.Y + 29800 * std::cos(t)), float(sunVelocity.Z + 29800 * std::sin(t))},
               6.4e6f)};
}

using Point = std::array<double, 3>;
Point Minus(const Point& a, const Point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Size(const Point& a) { return std::sqrt(Dot(a, a)); }
Point Of(const T3DPoint& p) { return {p.X, p.Y, p.Z}; }

// The inclination, in degrees, of the orbit with place r and velocity v to the plane z = 0.
double Inclination(const Point& r, const Point& v) {
  const Point h{r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
  return std::atan2(std::hypot(h[0], h[1]), h[2]) * 180 / 3.14159265358979323846;
}

}  // namespace

TEST(EditPlane, TheOrbitsNormalIsRTimesVAboutThePrimary) {
  const double s = std::sin(30 * 3.14159265358979323846 / 180), c = std::cos(30 * 3.14159265358979323846 / 180);
  TAstrels withMoon = SunAndPlanet(0, {0, -0.09f, 0});
  // A moon 4e8 m beyond the planet, its orbit about the planet tilted by 30° about x.
  withMoon.push_back(MakeBody(7e22f, {AU + 4e8f, 0, 0},
                              {withMoon[1].V.X, float(withMoon[1].V.Y + 1000 * c), float(withMoon[1].V.Z + 1000 * s)}));
  TAstrels still = SunAndPlanet(0), along = SunAndPlanet(0), against = SunAndPlanet(0);
  still[1].V = {0, 0, 0};
  along[1].V = {30000, 0, 0};
  against[1].V = {-1e-3f, 0, 0};
  struct Case {
    const char* name;
    TAstrels bodies;
    std::size_t body;
    std::optional<Point> normal;
  };
  const Case cases[] = {
      {"in the plane z = 0", SunAndPlanet(0), 1, Point{0, 0, 1}},
      {"retrograde", SunAndPlanet(180), 1, Point{0, 0, -1}},
      {"tilted by 30°", SunAndPlanet(30), 1, Point{0, -s, c}},
      {"the Sun moving along", SunAndPlanet(30, {5, -7, 11}), 1, Point{0, -s, c}},
      {"a moon about its planet, not the Sun", withMoon, 2, Point{0, -s, c}},
      {"at rest", still, 1, std::nullopt},
      {"moving along r", along, 1, std::nullopt},
      {"moving against r, slowly", against, 1, std::nullopt},
      {"alone", {MakeBody(1, {1, 0, 0}, {0, 1, 0})}, 0, std::nullopt},
      {"no such body", SunAndPlanet(0), 2, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::optional<Point> normal = OrbitNormal(k.bodies, k.body);
    ASSERT_EQ(k.normal.has_value(), normal.has_value());
    for (int i = 0; i < 3 && normal; ++i) EXPECT_NEAR((*k.normal)[i], (*normal)[i], 1e-6);
    const TObserver observer{0, 0, 4e11f, 30, 50, 20};
    const TEditPlane held = EditPlane(k.bodies, k.body, {1, 2, 3}, observer, true);
    const TEditPlane plain = EditPlane(k.bodies, k.body, {1, 2, 3}, observer, false);
    EXPECT_EQ(normal.has_value(), held.Orbital);
    EXPECT_EQ(!normal.has_value(), held.Fallback);  // said so beside the drag
    EXPECT_FALSE(plain.Orbital || plain.Fallback);
    EXPECT_EQ(normal ? *normal : ScreenNormal(observer), held.Normal);
    EXPECT_NEAR(0, Dot(held.Normal, held.Along), 1e-12);
  }
}

// The screen's normal runs along the line of sight, its right across the screen to the right.
TEST(EditPlane, TheScreensNormalIsTheLineOfSight) {
  for (const TObserver observer : {TObserver{0, 0, 100, 30, 0, 0}, TObserver{3, -2, 100, 30, 50, 0},
                                   TObserver{0, 0, 100, 30, -70, 130}, TObserver{1, 1, 80, 45, 90, 0}}) {
    SCOPED_TRACE(testing::Message() << observer.V << " " << observer.W);
    const Point n = ScreenNormal(observer), right = ScreenRight(observer);
    EXPECT_NEAR(1, Size(n), 1e-12);
    EXPECT_NEAR(1, Size(right), 1e-12);
    EXPECT_NEAR(0, Dot(n, right), 1e-12);
    const T3DPoint p{1, 2, 3};
    const T3DPoint nearer{float(1 + 10 * n[0]), float(2 + 10 * n[1]), float(3 + 10 * n[2])};
    EXPECT_NEAR(EyeDepth(p, observer) - 10, EyeDepth(nearer, observer), 1e-4);
    const auto at = PointOnScreen(p, observer, Projection()).value();
    const auto righter =
        PointOnScreen({float(1 + right[0]), float(2 + right[1]), float(3 + right[2])}, observer, Projection()).value();
    EXPECT_GT(righter[0], at[0]);
    EXPECT_NEAR(righter[1], at[1], 1e-3);
  }
}

// A drag at α = 50° of the planet's arrow's head, or of the planet, with Shift held keeps the
// orbit's plane, to the last digits of the sums; without it the drag across the tilted screen
// tilts the orbit by degrees and takes the planet off its plane by a good part of an au.
TEST(EditPlane, HeldInTheOrbitsPlaneADragKeepsTheInclination) {
  struct Case {
    const char* name;
    TObserver observer;
    double tilt;
    T3DPoint sunVelocity;
    TFrame frame;
  };
  const Case cases[] = {
      {"α = 50°, the plane z = 0", {0, 0, 5e11f, 30, 50, 0}, 0, {0, 0, 0}, {TFrame::World, 0}},
      {"α = 50°, β = −35°, tilted by −30°", {0, 0, 5e11f, 30, 50, -35}, -30, {0, 0, 0}, {TFrame::World, 0}},
      {"the Sun moving, about the centre of mass",
       {2e10f, 0, 5e11f, 30, 50, 20},
       7,
       {3, -9, 1},
       {TFrame::CentreOfMass, 0}},
      {"about the Sun, seen from below", {0, 0, 5e11f, 30, -120, 10}, 0, {3, -9, 1}, {TFrame::Body, 0}},
  };
  // Some tenths of the arrow's 60 pixels: none turns the orbit round to retrograde, which
  // keeps the plane but takes i to 180° − i.
  const std::array<double, 2> drags[] = {{20, 0}, {0, -15}, {-12, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TAstrels bodies = SunAndPlanet(c.tilt, c.sunVelocity);
    const Point r = Minus(Of(bodies[1].P), Of(bodies[0].P)), v = Minus(Of(bodies[1].V), Of(bodies[0].V));
    const double was = Inclination(r, v);
    EXPECT_NEAR(std::fabs(c.tilt), was, 1e-5);
    const TVector3 frameVelocity = FrameMotion(bodies, c.frame).Velocity;
    const TArrows arrows = VelocityArrows(bodies, frameVelocity, c.observer, Projection());
    const TArrow arrow = ArrowOf(arrows, 1).value();
    const auto tip = PointOnScreen(arrow.Tip, c.observer, Projection()).value();
    const auto centre = PointOnScreen(bodies[1].P, c.observer, Projection()).value();
    const TEditPlane headHeld = EditPlane(bodies, 1, Of(arrow.Tip), c.observer, true);
    const TEditPlane bodyHeld = EditPlane(bodies, 1, Of(bodies[1].P), c.observer, true);
    ASSERT_TRUE(headHeld.Orbital && bodyHeld.Orbital);
    double plainTilt = 0, plainOff = 0;
    for (const auto& d : drags) {
      SCOPED_TRACE(testing::Message() << d[0] << ", " << d[1]);
      // The velocity.
      const auto velocityAfter = [&](const std::optional<TVector3>& change) {
        const TVector3 own = ChangeInFrame(bodies, c.frame, 1, change.value());
        return Point{v[0] + double(own.X), v[1] + double(own.Y), v[2] + double(own.Z)};
      };
      const std::array<double, 2> to{tip[0] + d[0], tip[1] + d[1]};
      const Point held = velocityAfter(DraggedArrowChange(headHeld, arrows.Scale, tip, to, c.observer, Projection()));
      EXPECT_GT(Size(Minus(held, v)), 0.05 * Size(v));  // it did change
      EXPECT_NEAR(was, Inclination(r, held), 1e-9);
      const Point plain = velocityAfter(DraggedArrowChange(arrow, arrows.Scale, tip, to, c.observer, Projection()));
      plainTilt = std::max(plainTilt, std::fabs(Inclination(r, plain) - was));
      // The place.
      const std::array<double, 2> there{centre[0] + d[0], centre[1] + d[1]};
      const Point moved = DraggedInPlane(bodyHeld, centre, there, c.observer, Projection()).value();
      EXPECT_GT(Size(moved), 0.05 * Size(r));
      EXPECT_NEAR(0, Dot(Point{r[0] + moved[0], r[1] + moved[1], r[2] + moved[2]}, bodyHeld.Normal), 1e-12 * Size(r));
      const TEditPlane plainPlane = EditPlane(bodies, 1, Of(bodies[1].P), c.observer, false);
      const Point across = DraggedInPlane(plainPlane, centre, there, c.observer, Projection()).value();
      EXPECT_NEAR(0, Dot(across, plainPlane.Normal), 1e-9 * Size(across));  // at the body's depth
      plainOff = std::max(plainOff,
                          std::fabs(Dot(Point{r[0] + across[0], r[1] + across[1], r[2] + across[2]}, bodyHeld.Normal)));
    }
    EXPECT_GT(plainTilt, 1.0);
    EXPECT_GT(plainOff, 0.05 * AU);
  }
}

TEST(EditPlane, APlaneSeenEdgeOnMovesNothing) {
  // Looking down the z axis at a plane that holds the line of sight through the view's middle
  // column: the sight there runs along it.
  const TObserver observer{0, 0, 100, 30, 0, 0};
  const TEditPlane edgeOn{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, false};
  EXPECT_FALSE(DraggedInPlane(edgeOn, {200, 100}, {200, 140}, observer, Projection()).has_value());
  // Behind the eye.
  const TEditPlane behind{{0, 0, 200}, {0, 0, 1}, {1, 0, 0}, true, false};
  EXPECT_FALSE(DraggedInPlane(behind, {200, 100}, {210, 100}, observer, Projection()).has_value());
  const TEditPlane screenBehind{{0, 0, 200}, {0, 0, 1}, {1, 0, 0}, false, false};
  EXPECT_FALSE(DraggedInPlane(screenBehind, {200, 100}, {210, 100}, observer, Projection()).has_value());
}

TEST(EditPlane, TheGridLiesInThePlaneWithinItsReach) {
  const TObserver observer{0, 0, 5e11f, 30, 50, 0};
  const TAstrels bodies = SunAndPlanet(30);
  const TEditPlane plane = EditPlane(bodies, 1, Of(bodies[1].P), observer, true);
  const double reach = PlaneGridReachAt(plane.Point, observer, Projection()).value();
  // A share of the view's height at the planet's depth.
  EXPECT_NEAR(PlaneGridReach * Projection().Height,
              reach * PixelsPerMetre(EyeDepth(bodies[1].P, observer), Projection()), 1e-6);
  const auto lines = PlaneGrid(plane, reach);
  ASSERT_EQ(lines.size(), std::size_t(2 * (PlaneGridLines - 2) + 64));
  bool alongTheRadius = false;
  for (const auto& line : lines)
    for (const T3DPoint& end : line) {
      const Point off = Minus(Of(end), plane.Point);
      EXPECT_NEAR(0, Dot(off, plane.Normal), 1e-6 * reach);
      EXPECT_LE(Size(off), reach * (1 + 1e-6));
      // The middle line one way runs through the planet along the Sun's direction.
      alongTheRadius = alongTheRadius || (std::fabs(Size(off) - reach) < 1e-6 * reach &&
                                          std::fabs(off[1]) < 1e-6 * reach && std::fabs(off[2]) < 1e-6 * reach);
    }
  EXPECT_TRUE(alongTheRadius);
  EXPECT_TRUE(PlaneGrid(plane, 0).empty());
  EXPECT_TRUE(PlaneGrid(plane, NAN).empty());
  EXPECT_FALSE(PlaneGridReachAt({0, 0, 6e11}, {0, 0, 5e11f, 30, 0, 0}, Projection()).has_value());  // behind the eye
}
