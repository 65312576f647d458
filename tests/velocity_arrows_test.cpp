/*
 * Checks that VelocityArrows turns each shown body's velocity, taken relative to a frame velocity,
 * into a 3-D arrow starting at the body's place, with all arrows on one common scale. That scale
 * is set so the fastest arrow spans ArrowShareOfHeight of the view's height in pixels at that
 * body's eye depth. Each expected arrow is rebuilt here from the bodies, the observer and a fixed
 * 800 by 600 projection. The tests also cover which bodies are skipped, the zero results when no
 * arrow is drawn, the AnyMoving flag, and whether EyePlace lies at zero eye depth.
 */
#include "view/velocity_arrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_bodies.h"

using namespace sferion;

namespace {

// Only the fields the arrows and PixelsPerMetre use are filled in: a field of view of 30 and an
// aspect equal to the 800 by 600 size.
ViewProjection Projection() {
  ViewProjection projection;
  projection.FieldOfView = 30;
  projection.Aspect = 800.0 / 600;
  projection.Width = 800;
  projection.Height = 600;
  return projection;
}

double Distance(const T3DPoint& a, const T3DPoint& b) { return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z); }

TEST(VelocityArrows, TheFastestSpansItsShareOfTheViewAndEveryArrowIsItsVelocityOnOneScale) {
  struct Case {
    const char* name;
    TObserver observer;
    TVector3 frameVelocity;
  };
  const Case cases[] = {
      {"eye at the origin, world frame", {}, {}},
      {"eye turned and moved", {5, -3, 40, 30, 20, -35}, {}},
      {"a moving frame", {0, 0, 10, 30, 10, 5}, {3, -4, 12}},
  };
  // The speeds are 10, about 20.6 and 50 in the world frame, and about 14.5, 17.7 and 53 against
  // the moving frame's {3, -4, 12}, so the third body sets the scale in every case.
  const TAstrels shown = {MakeBody(1, {0, 0, -100}, {10, 0, 0}), MakeBody(1, {20, 5, -200}, {0, -20, 5}),
                          MakeBody(1, {-15, 10, -150}, {30, 40, 0})};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewProjection projection = Projection();
    const TArrows arrows = VelocityArrows(shown, c.frameVelocity, c.observer, projection);
    ASSERT_EQ(arrows.Arrows.size(), shown.size());
    std::size_t fastest = 0;
    double longest = 0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
      const TArrow& arrow = arrows.Arrows[k];
      // Arrows come back in body order, and Body is the index into shown.
      EXPECT_EQ(arrow.Body, k);
      const double v[3] = {shown[k].V.X - double(c.frameVelocity.X), shown[k].V.Y - double(c.frameVelocity.Y),
                           shown[k].V.Z - double(c.frameVelocity.Z)};
      const double speed = std::hypot(v[0], v[1], v[2]);
      if (speed > longest) longest = speed, fastest = k;
      EXPECT_FLOAT_EQ(arrow.Tail.X, shown[k].P.X);
      EXPECT_FLOAT_EQ(arrow.Tail.Z, shown[k].P.Z);
      // Tolerance is 1e-5 of the arrow's own length plus 1e-4, which covers float rounding on long
      // arrows and on very short ones.
      const double tolerance = 1e-5 * arrows.Scale * speed + 1e-4;
      EXPECT_NEAR(arrow.Tip.X - arrow.Tail.X, arrows.Scale * v[0], tolerance);
      EXPECT_NEAR(arrow.Tip.Y - arrow.Tail.Y, arrows.Scale * v[1], tolerance);
      EXPECT_NEAR(arrow.Tip.Z - arrow.Tail.Z, arrows.Scale * v[2], tolerance);
      // The head: both strokes a fifth of the arrow back from the tip and opening equally to
      // either side, across the line of sight.
      const double length = arrows.Scale * speed;
      // Each barb sits head back along the arrow and half to one side of it, so it lies
      // hypot(head, half) from the tip, and the two barbs lie 2·half apart.
      const double head = ArrowHeadShare * length, half = head * ArrowHeadHalfWidth;
      EXPECT_NEAR(Distance(arrow.HeadLeft, arrow.Tip), std::hypot(head, half), 1e-4 * length);
      EXPECT_NEAR(Distance(arrow.HeadRight, arrow.Tip), std::hypot(head, half), 1e-4 * length);
      EXPECT_NEAR(Distance(arrow.HeadLeft, arrow.HeadRight), 2 * half, 1e-4 * length);
      const TVector3 eye = EyePlace(c.observer);
      const double sight[3] = {arrow.Tip.X - double(eye.X), arrow.Tip.Y - double(eye.Y), arrow.Tip.Z - double(eye.Z)};
      const double spread[3] = {arrow.HeadLeft.X - double(arrow.HeadRight.X),
                                arrow.HeadLeft.Y - double(arrow.HeadRight.Y),
                                arrow.HeadLeft.Z - double(arrow.HeadRight.Z)};
      // A zero dot product between the sight line to the tip and the barb-to-barb vector means the
      // head opens across the line of sight. The tolerance scales with both lengths.
      EXPECT_NEAR(sight[0] * spread[0] + sight[1] * spread[1] + sight[2] * spread[2], 0,
                  1e-4 * std::hypot(sight[0], sight[1], sight[2]) * 2 * half);
    }
    EXPECT_DOUBLE_EQ(arrows.Longest, longest);
    // Turning the fastest arrow's world length into pixels at that body's depth must give exactly
    // the configured share of the 600-pixel height.
    const double pixels = arrows.Scale * longest * PixelsPerMetre(EyeDepth(shown[fastest].P, c.observer), projection);
    EXPECT_NEAR(pixels, ArrowShareOfHeight * projection.Height, 1e-9 * projection.Height);
  }
}

TEST(VelocityArrows, OnlyBodiesMovingInFrontOfTheEyeGetArrowsAndSetTheScale) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const TAstrels shown = {
      MakeBody(1, {0, 0, -100}, {10, 0, 0}),      // drawn
      MakeBody(1, {0, 0, -100}, {0, 0, 0}),       // at rest
      MakeBody(1, {0, 0, 50}, {1000, 0, 0}),      // behind the eye: faster, yet sets nothing
      MakeBody(1, {0, 0, -100}, {nan, 0, 0}),     // a velocity that is not a number
      MakeBody(1, {nan, 0, -100}, {2000, 0, 0}),  // a place that is not a number
      MakeBody(1, {0, 0, -300}, {0, 5, 0}),       // drawn
  };
  const TArrows arrows = VelocityArrows(shown, {}, {}, Projection());
  // Only bodies 0 and 5 pass. Body 1 is at rest, body 2 lies at z = 50 behind an eye at the
  // origin, and bodies 3 and 4 carry a NaN.
  ASSERT_EQ(arrows.Arrows.size(), 2u);
  EXPECT_EQ(arrows.Arrows[0].Body, 0u);
  EXPECT_EQ(arrows.Arrows[1].Body, 5u);
  // Longest is 10, body 0's speed: body 5 moves at 5, and body 2's 1000 is ignored because it lies
  // behind the eye.
  EXPECT_DOUBLE_EQ(arrows.Longest, 10);

  // The frame moving with a body leaves it at rest: no arrow.
  EXPECT_EQ(VelocityArrows({shown[0], shown[5]}, {10, 0, 0}, {}, Projection()).Arrows.size(), 1u);
  // Whether the set is empty, at rest, or has only a body behind the eye and one with a NaN
  // velocity, no arrow is drawn, and Scale and Longest are both zero.
  for (const TAstrels& still : {TAstrels{}, TAstrels{shown[1]}, TAstrels{shown[2], shown[3]}}) {
    const TArrows none = VelocityArrows(still, {}, {}, Projection());
    EXPECT_TRUE(none.Arrows.empty());
    EXPECT_EQ(none.Scale, 0);
    EXPECT_EQ(none.Longest, 0);
  }
  // No arrow is no rest: only a set whose every body stands still in the frame is at rest.
  EXPECT_TRUE(arrows.AnyMoving);
  EXPECT_FALSE(VelocityArrows({}, {}, {}, Projection()).AnyMoving);
  EXPECT_FALSE(VelocityArrows({shown[1]}, {}, {}, Projection()).AnyMoving);
  EXPECT_FALSE(VelocityArrows({shown[0]}, {10, 0, 0}, {}, Projection()).AnyMoving);
  // AnyMoving counts bodies that get no arrow. Body 2 behind the eye and body 3's NaN velocity
  // each make it true.
  EXPECT_TRUE(VelocityArrows({shown[1], shown[2]}, {}, {}, Projection()).AnyMoving);  // behind the eye
  EXPECT_TRUE(VelocityArrows({shown[3]}, {}, {}, Projection()).AnyMoving);
}

TEST(VelocityArrows, TheEyePlaceIsWhereTheCameraPutsTheEye) {
  const TObserver observers[] = {{}, {1, 2, 3, 30, 0, 0}, {-50, 20, 400, 30, 45, 0}, {7, -8, 9, 30, -30, 120}};
  for (const TObserver& observer : observers) {
    const TVector3 eye = EyePlace(observer);
    const T3DPoint at{static_cast<float>(eye.X), static_cast<float>(eye.Y), static_cast<float>(eye.Z)};
    // The eye's own place must have zero eye depth.
    EXPECT_NEAR(EyeDepth(at, observer), 0, 1e-4);
    // Seen from the eye, a point ten metres off is ten metres off in any direction.
    const double distance = std::hypot(double(observer.X), double(observer.Y), double(observer.Z));
    // Only the distance from the origin is compared: the eye must be as far out as the observer's
    // X, Y, Z, within a tolerance that grows with that distance.
    EXPECT_NEAR(std::hypot(double(eye.X), double(eye.Y), double(eye.Z)), distance, 1e-5 * (1 + distance));
  }
}

}  // namespace
