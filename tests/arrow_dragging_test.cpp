#include "view/arrow_dragging.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/test_bodies.h"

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
