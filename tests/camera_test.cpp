#include "view/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/angles.h"
#include "tests/test_bodies.h"
#include "view/reference_frame.h"
#include "view/trails.h"

using namespace sferion;

namespace {

TEST(Camera, DragTurnsWheelZoomsAndPanFollowsThePointer) {
  const TObserver start{0, 0, 1000, 30, 10, 20};
  const TObserver turned = Turned(start, 40, -20);
  EXPECT_EQ(40, turned.W);  // horizontal: β
  EXPECT_EQ(0, turned.V);   // vertical: α
  EXPECT_EQ(1000, turned.Z);

  const TObserver closer = Zoomed(start, 1, 1);
  EXPECT_EQ(900, closer.Z);
  EXPECT_EQ(810, Zoomed(closer, 1, 1).Z);       // a tenth of what is left: slower as it closes in
  EXPECT_EQ(990, Zoomed(closer, -1, 1).Z);      // back by a tenth of 900
  EXPECT_EQ(-5, Zoomed(TObserver{}, 1, 50).Z);  // at the origin the scene's size stands in

  // A pixel at the origin's depth spans 2 · 1000 · tan 15° / 500 m; the scene follows the
  // pointer, so the observer goes the other way across and the same way down.
  const double pixel = 2 * 1000 * std::tan(Radians(15)) / 500;
  const TObserver panned = Panned(start, 10, 10, 500, 1);
  EXPECT_FLOAT_EQ(float(-10 * pixel), panned.X);
  EXPECT_FLOAT_EQ(float(10 * pixel), panned.Y);
}

// After "Показать всё" every body, with its radius, lies inside the view's cone.
TEST(Camera, ShowingAllPutsEveryBodyInView) {
  const TAstrels bodies = RandomCluster(40, 5);
  for (const TObserver& from :
       {TObserver{}, TObserver{1e14f, -3e13f, -1e12f, 30, 35, -70}, TObserver{0, 0, 0, 60, 90, 0}}) {
    const double aspect = 921.0 / 493;
    const TObserver placed = ShowingAll(bodies, from, aspect);
    EXPECT_EQ(from.V, placed.V);
    EXPECT_EQ(from.W, placed.W);
    const double slope = std::tan(Radians(placed.Q) / 2);
    for (const TAstrel& body : bodies) {
      double p[3] = {body.P.X, body.P.Y, body.P.Z};
      Turn(placed, p);
      const double depth = placed.Z - p[2];
      ASSERT_GT(depth, body.R);
      EXPECT_LE(std::fabs(p[1] - placed.Y) + body.R, depth * slope);
      EXPECT_LE(std::fabs(p[0] - placed.X) + body.R, depth * slope * aspect);
    }
  }
}

TEST(ReferenceFrame, OriginsAndRelativePositions) {
  const TAstrels bodies{MakeBody(3, {1, 0, 0}), MakeBody(1, {5, 4, 0})};
  const T3DPoint centre = FrameOrigin(bodies, {TFrame::CentreOfMass, 0});
  EXPECT_EQ(2, centre.X);
  EXPECT_EQ(1, centre.Y);
  const T3DPoint second = FrameOrigin(bodies, {TFrame::Body, 1});
  EXPECT_EQ(5, second.X);
  EXPECT_EQ(0, FrameOrigin(bodies, {TFrame::Body, 7}).X);  // no such body: the world's origin
  EXPECT_EQ(0, FrameOrigin({MakeBody(0, {9, 9, 9})}, {TFrame::CentreOfMass, 0}).X);
  TAstrels shown;
  RelativeTo(bodies, second, shown);
  EXPECT_EQ(-4, shown[0].P.X);
  EXPECT_EQ(0, shown[1].P.Y);
  EXPECT_EQ(bodies[0].M, shown[0].M);
}

TEST(Trails, KeepTheLatestPointsOldestFirstAndSkipWhatIsNotFinite) {
  TTrails trails;
  trails.SetLength(3);
  std::vector<T3DPoint> points;
  for (int k = 1; k <= 5; ++k) trails.Record({MakeBody(0, {float(k), 0, 0}), MakeBody(0, {NAN, 0, 0})});
  ASSERT_EQ(3u, trails.PointsOf(0, points));
  EXPECT_EQ(3, points[0].X);
  EXPECT_EQ(5, points[2].X);
  EXPECT_EQ(0u, trails.PointsOf(1, points));
  trails.Record({MakeBody(0, {9, 0, 0})});  // another set: afresh
  EXPECT_EQ(1u, trails.PointsOf(0, points));
  trails.Clear();
  EXPECT_EQ(0u, trails.PointsOf(0, points));
}

}  // namespace
