#include "view/body_picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "model/angles.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

// A view 400 × 300 pixels from 100 m up the z axis, looking down it with θ = 30°: the
// origin lands at (200, 150), and a metre at depth d spans 150 / (d tan 15°) pixels.
const TObserver Observer{0, 0, 100, 30, 0, 0};
constexpr int Width = 400, Height = 300;

double PixelsAt(double depth, double metres) { return metres * Height / (2 * depth * std::tan(Radians(15.0))); }

std::optional<std::size_t> Pick(const TAstrels& bodies, double x, double y, const std::vector<double>& radii = {}) {
  const ViewProjection projection = FitProjection(bodies, Observer, Width, Height);
  return PickBody(ScreenDiscs(bodies, Observer, projection, radii), x, y);
}

TEST(ScreenDiscs, PlaceEachBodyWhereTheProjectionDrawsIt) {
  const TAstrels bodies = {MakeBody(1, {0, 0, 0}, {}, 2), MakeBody(1, {10, 0, 50}, {}, 1),
                           MakeBody(1, {0, 0, 150}, {}, 1)};  // behind the eye
  const auto discs = ScreenDiscs(bodies, Observer, FitProjection(bodies, Observer, Width, Height));
  ASSERT_EQ(discs.size(), 3u);
  ASSERT_TRUE(discs[0] && discs[1]);
  EXPECT_NEAR(discs[0]->X, 200, 1e-9);
  EXPECT_NEAR(discs[0]->Y, 150, 1e-9);
  EXPECT_NEAR(discs[0]->Radius, PixelsAt(100, 2), 1e-9);
  EXPECT_NEAR(discs[0]->Near, 98, 1e-9);
  EXPECT_NEAR(discs[1]->X, 200 + PixelsAt(50, 10), 1e-9);
  EXPECT_NEAR(discs[1]->Radius, PixelsAt(50, 1), 1e-9);
  EXPECT_FALSE(discs[2]);
}

TEST(PickBody, TakesTheHitNearestToTheEye) {
  // Body 0 far and large, body 1 in front of it and small, body 2 off to the side.
  const TAstrel far = MakeBody(1, {0, 0, 0}, {}, 5), nearer = MakeBody(1, {0, 0, 60}, {}, 0.5f);
  const TAstrel aside = MakeBody(1, {-12, 0, 0}, {}, 1);
  const double farRadius = PixelsAt(100, 5), aside_x = 200 - PixelsAt(100, 12);
  struct Case {
    const char* what;
    TAstrels bodies;
    double x, y;
    std::optional<std::size_t> picked;
  };
  const Case cases[] = {
      {"overlapping discs: the nearer", {far, nearer, aside}, 200, 150, 1},
      {"the same, listed the other way", {nearer, far, aside}, 200, 150, 0},
      {"on the far disc, clear of the near one", {far, nearer, aside}, 200 + farRadius - 1, 150, 0},
      {"within the few pixels past the edge", {far, nearer, aside}, 200 + farRadius + PickTolerance - 0.5, 150, 0},
      {"past the edge and the few pixels",
       {far, nearer, aside},
       200 + farRadius + PickTolerance + 0.5,
       150,
       std::nullopt},
      {"below the disc", {far, nearer, aside}, 200, 150 + farRadius + PickTolerance + 1, std::nullopt},
      {"the body aside", {far, nearer, aside}, aside_x, 150, 2},
      {"no bodies", {}, 200, 150, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Pick(c.bodies, c.x, c.y), c.picked);
  }
}

TEST(PickBody, EqualDepthsGoToTheEarlierBody) {
  const TAstrels twins = {MakeBody(1, {0, 0, 0}, {}, 1), MakeBody(1, {0, 0, 0}, {}, 1)};
  EXPECT_EQ(Pick(twins, 200, 150), 0u);
}

TEST(PickBody, ABodyBelowAPixelIsHitAsItIsDrawn) {
  // A body of a millimetre at 100 m: a click a few pixels off misses its own disc and the
  // tolerance, but not the least size it is drawn with.
  const TAstrels tiny = {MakeBody(1, {0, 0, 0}, {}, 1e-3f)};
  const double off = PickTolerance + 3;
  EXPECT_EQ(Pick(tiny, 200 + PickTolerance - 0.5, 150), 0u);
  EXPECT_EQ(Pick(tiny, 200 + off, 150), std::nullopt);
  const double raised = 2 * off / PixelsAt(100, 1);  // a radius of twice the offset
  EXPECT_EQ(Pick(tiny, 200 + off, 150, {raised}), 0u);
}

TEST(PickBody, ABodyBehindTheEyeOrNotANumberIsNeverHit) {
  const TAstrels bodies = {MakeBody(1, {0, 0, 200}, {}, 50), MakeBody(1, {NAN, 0, 0}, {}, 50)};
  EXPECT_EQ(Pick(bodies, 200, 150), std::nullopt);
}

}  // namespace
