#include "view/view_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "model/angles.h"
#include "tests/test_bodies.h"
#include "view/camera.h"

using namespace sferion;

namespace {

TEST(FitDepthRange, ReproducesTheFitOfEveryListedCase) {
  struct Case {
    const char* what;
    TAstrels bodies;
    float alpha;
    float nearValue, farValue;
  };
  const TAstrel at100 = MakeBody(0, {0, 0, -100}, {}, 10), at50 = MakeBody(0, {0, 0, -50}, {}, 5);
  const Case cases[] = {
      {"one body", {at100}, 0, 45, 1320},
      {"by order", {at100, at50}, 0, 22.5f, 15840},
      {"other order", {at50, at100}, 0, 11.25f, 7920},
      {"alpha 60", {at100}, 60, 20, 720},
      {"alpha 90", {at100}, 90, -5, 120},
      {"alpha 120", {at100}, 120, -30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TObserver observer;
    observer.V = c.alpha;
    const DepthRange range = FitDepthRange(c.bodies, observer);
    EXPECT_EQ(Bits(c.nearValue), Bits(range.Near));
    EXPECT_EQ(Bits(c.farValue), Bits(range.Far));
  }
}

TEST(FitDepthRange, EdgesOfTheFit) {
  const DepthRange none = FitDepthRange({}, TObserver{});
  EXPECT_EQ(0x7F7FC99Eu, Bits(none.Near));
  EXPECT_EQ(0.0f, none.Far);

  // Inside a body the near candidate is negative.
  EXPECT_LT(FitDepthRange({MakeBody(0, {0, 0, -1}, {}, 10)}, TObserver{}).Near, 0);

  // 30 bodies 1.5e11 m ahead: far overflows to infinity.
  TAstrels many(30, MakeBody(0, {0, 0, -1.5e11f}, {}, 1e6f));
  const DepthRange range = FitDepthRange(many, TObserver{});
  EXPECT_TRUE(std::isinf(range.Far));
  EXPECT_GT(range.Near, 0);
}

TEST(UsableDepthRange, KeepsAUsableFitAndReplacesTheRest) {
  const TAstrel at100 = MakeBody(0, {0, 0, -100}, {}, 10);
  const DepthRange kept = UsableDepthRange({45, 1320}, {at100}, TObserver{});
  EXPECT_EQ(45, kept.Near);
  EXPECT_EQ(1320, kept.Far);

  struct Case {
    const char* what;
    DepthRange fitted;
  };
  for (const Case& c :
       {Case{"infinite far", {1, std::numeric_limits<float>::infinity()}}, Case{"negative near", {-5, 120}},
        Case{"far below near", {20, 0}}, Case{"not a number", {std::nanf(""), 10}}, Case{"too deep", {1e-3f, 1e6f}}}) {
    SCOPED_TRACE(c.what);
    const DepthRange sound = UsableDepthRange(c.fitted, {at100}, TObserver{});
    EXPECT_GT(sound.Near, 0);
    EXPECT_LE(sound.Near, 90);  // the body's front surface is not clipped
    EXPECT_GE(sound.Far, 110);  // nor its back
    EXPECT_LE(sound.Far / sound.Near, MaxDepthRatio);
  }
}

TEST(UsableDepthRange, FollowsTheCameraAndIgnoresBodiesBehind) {
  TObserver observer;
  observer.Z = 1000;  // shifted after the rotations: the eye stands 1000 m back
  observer.W = 90;    // the scene turned a quarter about y: x = +200 comes round to z = −200
  const TAstrels bodies{MakeBody(0, {200, 0, 0}, {}, 10), MakeBody(0, {0, 0, 5000}, {}, 10)};
  EXPECT_NEAR(1200, EyeDepth(bodies[0].P, observer), 1e-6);
  const DepthRange sound = UsableDepthRange({-1, -1}, bodies, observer);
  EXPECT_LE(sound.Near, 1190);
  EXPECT_GE(sound.Far, 1210);
  EXPECT_LT(sound.Far, 2000);  // the body behind the eye does not stretch the range
}

TEST(FitProjection, AspectAndFieldOfView) {
  TObserver observer;
  observer.Q = 45;
  const ViewProjection p = FitProjection({MakeBody(0, {0, 0, -100}, {}, 10)}, observer, 921, 493);
  EXPECT_EQ(45, p.FieldOfView);
  EXPECT_DOUBLE_EQ(921.0 / 493.0, p.Aspect);
  EXPECT_EQ(45, p.Near);
  EXPECT_EQ(1320, p.Far);
  EXPECT_TRUE(std::isinf(FitProjection({}, observer, 10, 0).Aspect));
}

TEST(PixelsPerMetre, TheViewsHeightOverWhatItSpansAtThatDepth) {
  ViewProjection projection;
  projection.FieldOfView = 90;  // at depth d the view spans 2d top to bottom
  projection.Height = 500;
  EXPECT_DOUBLE_EQ(2.5, PixelsPerMetre(100, projection));
  EXPECT_DOUBLE_EQ(0.25, PixelsPerMetre(1000, projection));
  projection.FieldOfView = 60;
  EXPECT_NEAR(500 / (2 * 100 / std::sqrt(3.0)), PixelsPerMetre(100, projection), 1e-12);
  EXPECT_EQ(0, PixelsPerMetre(0, projection));
  EXPECT_EQ(0, PixelsPerMetre(-5, projection));
  EXPECT_EQ(0, PixelsPerMetre(std::nan(""), projection));
}

TEST(DrawnRadii, RaisesOnlyWhatIsBelowTheLeastSize) {
  ViewProjection projection;
  projection.FieldOfView = 90;
  projection.Height = 500;  // 2.5 pixels a metre at 100 m, 0.25 at 1000 m
  TObserver observer;
  observer.Q = 90;
  struct Case {
    const char* what;
    T3DPoint at;
    float radius;
    double leastPixels;
    double drawn;
  };
  const Case cases[] = {
      {"far below a pixel", {0, 0, -1000}, 1e-3f, 3, 6},  // 3 pixels across: 1.5 pixels, 6 m
      {"nearer, less to raise", {0, 0, -100}, 1e-3f, 3, 0.6},
      {"off the axis, by its depth", {700, -300, -1000}, 1e-3f, 3, 6},
      {"already large enough", {0, 0, -1000}, 10, 3, 10},
      {"exactly the least", {0, 0, -1000}, 6, 3, 6},
      {"a negative radius large enough", {0, 0, -1000}, -10, 3, -10},
      {"a negative radius too small", {0, 0, -1000}, -1, 3, 6},
      {"a radius that is not a number", {0, 0, -1000}, std::nanf(""), 3, 6},
      {"behind the eye", {0, 0, 1000}, 1e-3f, 3, 1e-3f},
      {"no least size", {0, 0, -1000}, 1e-3f, 0, 1e-3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> radii =
        DrawnRadii({MakeBody(0, c.at, {}, c.radius)}, observer, projection, c.leastPixels);
    ASSERT_EQ(1u, radii.size());
    if (c.drawn == double(c.radius))
      EXPECT_EQ(double(c.radius), radii[0]);  // to the bit: the sphere is drawn as it always was
    else
      EXPECT_NEAR(c.drawn, radii[0], 1e-9 * std::fabs(c.drawn));
  }
}

TEST(DrawnRadii, FollowTheObserversTurn) {
  TObserver observer;
  observer.Z = 1000;
  observer.W = 90;  // x = +200 comes round to 1200 m in front of the eye
  ViewProjection projection;
  projection.FieldOfView = 90;
  projection.Height = 600;  // a quarter of a pixel a metre at 1200 m
  const std::vector<double> radii = DrawnRadii({MakeBody(0, {200, 0, 0}, {}, 0)}, observer, projection, 3);
  EXPECT_NEAR(6, radii.at(0), 1e-9);
}

// Where a body lands in a 200 × 100 view with a 30° vertical field: straight ahead in the
// middle, at half the field's tangent on an edge, and the turns bring the axes round in front.
TEST(ProjectedCentres, LandWhereTheCameraLooks) {
  const double edge = 10 * std::tan(Radians(15.0));  // at 10 m: from the middle to the top edge
  struct Case {
    const char* what;
    TObserver observer;
    T3DPoint at;
    std::optional<std::array<double, 2>> centre;
  };
  const Case cases[] = {
      {"straight ahead", {}, {0, 0, -10}, std::array<double, 2>{100, 50}},
      {"at the top edge", {}, {0, float(edge), -10}, std::array<double, 2>{100, 0}},
      {"at the right edge", {}, {float(2 * edge), 0, -10}, std::array<double, 2>{200, 50}},
      {"half way to the bottom left", {}, {float(-edge), float(-edge / 2), -10}, std::array<double, 2>{50, 75}},
      {"the observer moved across", {5, -3, 0, 30, 0, 0}, {5, -3, -10}, std::array<double, 2>{100, 50}},
      {"turned by β: +x comes in front", {0, 0, 0, 30, 0, 90}, {10, 0, 0}, std::array<double, 2>{100, 50}},
      {"turned by α: −y comes in front", {0, 0, 0, 30, 90, 0}, {0, -10, 0}, std::array<double, 2>{100, 50}},
      {"behind the eye", {}, {0, 0, 10}, std::nullopt},
      {"at the eye", {}, {0, 0, 0}, std::nullopt},
      {"not a number", {}, {NAN, 0, -10}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewProjection projection;
    projection.FieldOfView = c.observer.Q;
    projection.Aspect = 2;
    projection.Width = 200;
    projection.Height = 100;
    const auto centres = ProjectedCentres({MakeBody(0, c.at)}, c.observer, projection);
    ASSERT_EQ(1u, centres.size());
    ASSERT_EQ(c.centre.has_value(), centres[0].has_value());
    if (!c.centre) continue;
    // The singles of the places and of the edge's tangent.
    EXPECT_NEAR((*c.centre)[0], (*centres[0])[0], 1e-4);
    EXPECT_NEAR((*c.centre)[1], (*centres[0])[1], 1e-4);
  }
}

}  // namespace

namespace {

// Show all beside the readout's panel: every body, radius and all, lands in the view clear of
// the panel, for panels of several shapes, bodies spread in depth and turned views; nothing
// covered, it is the whole view's ShowingAll to the bit.
TEST(ShowingAllBeside, KeepsEveryBodyOutOfTheCoveredCorner) {
  struct Case {
    const char* what;
    int width, height;
    TViewBox covered;
    float alpha, beta;
  };
  const Case cases[] = {
      {"a readout of three lines", 640, 480, {4, 2, 330, 60}, 0, 0},
      {"a wide readout with a warning", 640, 480, {4, 2, 630, 110}, 0, 0},
      {"a tall narrow panel", 400, 600, {4, 2, 150, 400}, 30, -40},
      {"a wide window, turned", 1280, 540, {4, 2, 500, 90}, -60, 75},
  };
  // A star, planets far apart in all three directions, one large and near the eye's side.
  TAstrels bodies = {MakeBody(1, {0, 0, 0}, {}, 7e8f), MakeBody(1, {1.4e12f, 2e11f, -3e11f}, {}, 6e7f),
                     MakeBody(1, {-7e11f, -9e11f, 5e11f}, {}, 7e7f), MakeBody(1, {2e11f, 1e12f, 9e11f}, {}, 3e9f)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TObserver from{0, 0, 1e9f, 30, c.alpha, c.beta};
    const TObserver placed = ShowingAllBeside(bodies, from, c.width, c.height, c.covered);
    EXPECT_EQ(from.V, placed.V);
    EXPECT_EQ(from.W, placed.W);
    const ViewProjection projection = FitProjection(bodies, placed, c.width, c.height);
    const std::vector<std::optional<std::array<double, 2>>> centres = ProjectedCentres(bodies, placed, projection);
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(centres[k]);
      const double r = bodies[k].R * PixelsPerMetre(EyeDepth(bodies[k].P, placed), projection);
      const double x = (*centres[k])[0], y = (*centres[k])[1];
      EXPECT_GE(x - r, 0);
      EXPECT_LE(x + r, c.width);
      EXPECT_GE(y - r, 0);
      EXPECT_LE(y + r, c.height);
      const bool clearOfPanel = x - r >= c.covered.Left + c.covered.Width || y - r >= c.covered.Top + c.covered.Height;
      EXPECT_TRUE(clearOfPanel) << x << ", " << y << " r " << r;
    }
  }
  // Bodies at the end of the single range need the observer further back than a field holds:
  // it stands at the field's end, never at an infinity the field would show as INF.
  for (const TAstrels& far :
       {TAstrels{MakeBody(2e30f, {3.4e38f, 0, 0}, {}, 7e8f),
                 MakeBody(6e24f, {-3.4e38f, 1.5e11f, 0}, {3e38f, 0, 0}, 6e6f)},
        TAstrels{MakeBody(1, {3.4e38f, 3.4e38f, 3.4e38f}), MakeBody(1, {-3.4e38f, -3.4e38f, 0})}}) {
    for (const TViewBox& covered : {TViewBox{}, TViewBox{4, 2, 330, 60}}) {
      for (const float beta : {0.0f, 45.0f}) {
        const TObserver placed = ShowingAllBeside(far, {0, 0, 1e9f, 30, 0, beta}, 640, 480, covered);
        for (const float field : {placed.X, placed.Y, placed.Z}) EXPECT_TRUE(std::isfinite(field)) << field;
        EXPECT_EQ(std::numeric_limits<float>::max(), placed.Z);
      }
    }
  }
  EXPECT_EQ(std::numeric_limits<float>::max(), ObserverPlace(1e39));
  EXPECT_EQ(-std::numeric_limits<float>::max(), ObserverPlace(-INFINITY));
  EXPECT_EQ(1.5e11f, ObserverPlace(1.5e11));

  const TObserver from{0, 0, 1e9f, 30, 20, 10};
  const TObserver whole = ShowingAll(bodies, from, 640.0 / 480);
  const TObserver uncovered = ShowingAllBeside(bodies, from, 640, 480, {});
  EXPECT_EQ(Bits(whole.X), Bits(uncovered.X));
  EXPECT_EQ(Bits(whole.Y), Bits(uncovered.Y));
  EXPECT_EQ(Bits(whole.Z), Bits(uncovered.Z));
}

}  // namespace
