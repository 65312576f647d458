/*
 * Tests HoldingInDepth, which widens a fitted projection's near and far planes to take in given
 * points, and LinePoints, which gathers the points of orbits and arrows to pass to it. The eye
 * sits at the origin looking down −z, so a point's depth is minus its z. Each case expects the
 * planes widened with a margin, or left as they were where the points already fit or cannot be
 * seen.
 */
#include "view/depth_holding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/test_bodies.h"

using namespace sferion;

namespace {

// The eye at the origin looking down −z: a point's depth is −z.
const TObserver Eye{0, 0, 0, 30, 0, 0};

// Only the depth range varies between cases, so the checks can demand that width, height and
// aspect come back unchanged.
ViewProjection Range(double near, double far) {
  ViewProjection projection;
  projection.Aspect = 4.0 / 3;
  projection.Width = 400;
  projection.Height = 300;
  projection.Near = near;
  projection.Far = far;
  return projection;
}

// The x and y offsets keep the point off the axis without changing its depth.
T3DPoint AtDepth(float depth) { return {1, -2, -depth}; }

}  // namespace

TEST(HoldingInDepth, TheRangeWidensJustEnoughForThePointsAndNoFurther) {
  struct Case {
    const char* name;
    ViewProjection fitted;
    std::vector<T3DPoint> points;
    double near, far;
  };
  // A point outside the range moves the plane a hundredth past it: depth 400 gives a far plane of
  // 404, and depth 5 a near plane of 4.95.
  const Case cases[] = {
      {"within already: kept", Range(10, 100), {AtDepth(10), AtDepth(50), AtDepth(100)}, 10, 100},
      {"no points", Range(10, 100), {}, 10, 100},
      {"beyond the far plane", Range(10, 100), {AtDepth(50), AtDepth(400)}, 10, 404},
      {"before the near plane", Range(10, 100), {AtDepth(5), AtDepth(50)}, 4.95, 100},
      {"both", Range(10, 100), {AtDepth(2), AtDepth(1000)}, 1.98, 1010},
      // The near plane no nearer than the far one allows the depth buffer ...
      {"near kept within the depth ratio",
       Range(10, 100),
       {AtDepth(1e-4f), AtDepth(5e3f)},
       5.05e3 / MaxDepthRatio,
       5.05e3},
      // ... but not taken farther than the bodies' fit had it, which would cut a body.
      {"a far point leaves the bodies' near plane", Range(1, 100), {AtDepth(1e6f)}, 1, 1.01e6},
      {"behind the eye or no number: nothing",
       Range(10, 100),
       {AtDepth(-500), AtDepth(0), T3DPoint{NAN, 0, -500}, T3DPoint{0, 0, -INFINITY}},
       10,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every field but Near and Far must come through untouched, which the checks below confirm.
    const ViewProjection held = HoldingInDepth(c.fitted, c.points, Eye);
    EXPECT_NEAR(held.Near, c.near, 1e-6 * c.near);
    EXPECT_NEAR(held.Far, c.far, 1e-6 * c.far);
    EXPECT_EQ(held.Width, c.fitted.Width);
    EXPECT_EQ(held.Height, c.fitted.Height);
    EXPECT_EQ(held.Aspect, c.fitted.Aspect);
    EXPECT_EQ(held.FieldOfView, c.fitted.FieldOfView);
    for (const T3DPoint& p : c.points) {
      const double depth = EyeDepth(p, Eye);
      // Only points the held range can hold are checked: in front of the eye, finite, and not so
      // near that the depth ratio keeps the near plane beyond them, as with the 1e-4 point against
      // a far plane of 5.05e3.
      if (depth > 0 && std::isfinite(depth) && depth * MaxDepthRatio >= c.far) {
        EXPECT_GE(depth, held.Near);
        EXPECT_LE(depth, held.Far);
      }
    }
  }
}

TEST(HoldingInDepth, ARangeThatHoldsThePointsIsTheFitToTheBit) {
  const ViewProjection fitted = Range(0.1234567, 98.7654321);
  const ViewProjection held = HoldingInDepth(fitted, {AtDepth(0.2f), AtDepth(98)}, Eye);
  // Byte comparison demands the fitted doubles themselves, not values worked out again that merely
  // round alike.
  EXPECT_EQ(std::memcmp(&held.Near, &fitted.Near, sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(&held.Far, &fitted.Far, sizeof(double)), 0);
}

// Two orbit points, then one, then three from the single arrow: its leading {0, 0, 0} is not among
// them, so six in all.
TEST(LinePoints, EveryOrbitPointAndEveryArrowsTipAndHead) {
  TOrbitCurve a, b;
  a.Points = {{1, 0, 0}, {0, 1, 0}};
  b.Points = {{5, 5, 5}};
  TArrows arrows;
  arrows.Arrows.push_back({0, {0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  const std::vector<T3DPoint> points = LinePoints({a, b}, arrows);
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points[2].X, 5);
  EXPECT_EQ(points[3].Z, 3);
  EXPECT_EQ(points[4].Y, 5);
  EXPECT_EQ(points[5].X, 7);
  EXPECT_TRUE(LinePoints({}, {}).empty());
}
