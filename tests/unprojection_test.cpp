#include "view/unprojection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/test_bodies.h"

using namespace sferion;

namespace {

constexpr int Width = 400, Height = 300;

// Observers looking from several sides, the angles turning the scene as the mouse does.
const TObserver Observers[] = {
    {0, 0, 100, 30, 0, 0},
    {5, -3, 80, 45, 30, -50},
    {-2, 4, 120, 20, -75, 160},
    {0, 0, 60, 60, 90, 0},  // straight down the y axis
};

std::array<double, 2> Projected(const TPoint3& p, const TObserver& observer, const ViewProjection& projection) {
  const TAstrels one = {MakeBody(1, {float(p[0]), float(p[1]), float(p[2])})};
  const auto centres = ProjectedCentres(one, observer, projection);
  EXPECT_TRUE(centres[0].has_value());
  return centres[0].value_or(std::array<double, 2>{NAN, NAN});
}

ViewProjection Projection(const TObserver& observer) {
  return FitProjection({MakeBody(1, {0, 0, 0}, {}, 1)}, observer, Width, Height);
}

TEST(Unprojection, APointAtADepthProjectsBackToItsPixelAtThatDepth) {
  for (const TObserver& observer : Observers)
    for (const auto& [x, y, depth] : {std::array<double, 3>{200, 150, 50}, {13, 280, 90}, {390, 7, 20}}) {
      const ViewProjection projection = Projection(observer);
      const TPoint3 p = AtDepth(x, y, depth, observer, projection);
      EXPECT_NEAR(EyeDepth({float(p[0]), float(p[1]), float(p[2])}, observer), depth, 1e-4 * depth);
      const auto back = Projected(p, observer, projection);
      EXPECT_NEAR(back[0], x, 0.01);
      EXPECT_NEAR(back[1], y, 0.01);
    }
}

TEST(Unprojection, TheSightLineMeetsAPlaneWhereThePixelShowsIt) {
  const TPoint3 point{1, 2, -3};
  const TPoint3 normals[] = {{0, 0, 1}, {0.3, -0.5, 0.8}, {1, 0, 0.2}};
  int met = 0;
  for (const TObserver& observer : Observers)
    for (const TPoint3& normal : normals)
      for (const auto& [x, y] : {std::array<double, 2>{200, 150}, {60, 40}, {333, 250}}) {
        const ViewProjection projection = Projection(observer);
        const std::optional<TPoint3> p = OnPlane(x, y, observer, projection, point, normal);
        if (!p) continue;  // seen edge on, or behind the eye
        ++met;
        const double off =
            ((*p)[0] - point[0]) * normal[0] + ((*p)[1] - point[1]) * normal[1] + ((*p)[2] - point[2]) * normal[2];
        EXPECT_NEAR(off, 0, 1e-9);
        const auto back = Projected(*p, observer, projection);
        EXPECT_NEAR(back[0], x, 0.01);
        EXPECT_NEAR(back[1], y, 0.01);
      }
  EXPECT_GT(met, 20);  // most of the cases meet their plane in front of the eye
}

TEST(Unprojection, NoPointWhereTheSightRunsAlongThePlaneOrMeetsItBehind) {
  const TObserver observer = Observers[0];  // on the z axis, looking down it
  const ViewProjection projection = Projection(observer);
  // The plane y = 0 holds the line through the view's middle row.
  EXPECT_FALSE(OnPlane(123, 150, observer, projection, {0, 0, 0}, {0, 1, 0}).has_value());
  // The plane z = 200 lies behind the observer at z = 100.
  EXPECT_FALSE(OnPlane(200, 150, observer, projection, {0, 0, 200}, {0, 0, 1}).has_value());
  // The plane z = 0 is met straight ahead at the origin.
  const auto origin = OnPlane(200, 150, observer, projection, {0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(origin.has_value());
  EXPECT_NEAR((*origin)[0], 0, 1e-9);
  EXPECT_NEAR((*origin)[1], 0, 1e-9);
  EXPECT_NEAR((*origin)[2], 0, 1e-9);
}

}  // namespace
