#include "view/label_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>

namespace sferion {

void PrintTo(const TBox& box, std::ostream* out) {
  *out << "{" << box.Left << ", " << box.Top << " " << box.Width << "×" << box.Height << "}";
}

}  // namespace sferion

using namespace sferion;

namespace {

const TBox View{0, 0, 900, 500};

// A name 50 by 14 pixels.
TLabelRequest Name(double x, double y, double radius, double mass) { return {x, y, radius, mass, 50, 14}; }

TBox Right(const TLabelRequest& l) { return {l.X + l.Radius + LabelGap, l.Y - l.Height / 2, l.Width, l.Height}; }
TBox Left(const TLabelRequest& l) {
  return {l.X - l.Radius - LabelGap - l.Width, l.Y - l.Height / 2, l.Width, l.Height};
}

void ExpectNoneOverlapsAndAllWithin(const std::vector<std::optional<TBox>>& placed, const TBox& view) {
  for (std::size_t a = 0; a < placed.size(); ++a) {
    if (!placed[a]) continue;
    EXPECT_TRUE(placed[a]->Within(view)) << "label " << a;
    for (std::size_t b = a + 1; b < placed.size(); ++b)
      if (placed[b]) {
        EXPECT_FALSE(placed[a]->Overlaps(*placed[b])) << "labels " << a << " and " << b;
      }
  }
}

TEST(TBox, OverlapsWhenSharingMoreThanAnEdge) {
  const TBox box{10, 10, 20, 10};
  EXPECT_TRUE(box.Overlaps({29, 19, 5, 5}));
  EXPECT_TRUE(box.Overlaps({0, 0, 100, 100}));
  EXPECT_FALSE(box.Overlaps({30, 10, 5, 5}));  // the right edge only
  EXPECT_FALSE(box.Overlaps({10, 20, 5, 5}));  // the bottom edge only
  EXPECT_FALSE(box.Overlaps({0, 0, 5, 5}));
  EXPECT_TRUE(box.Within(View));
  EXPECT_FALSE(TBox({895, 0, 10, 10}).Within(View));
}

TEST(PlaceLabels, EachCase) {
  struct Case {
    const char* what;
    std::vector<TLabelRequest> labels;
    std::vector<TBox> taken;
    std::vector<std::optional<TBox>> expected;
  };
  const TLabelRequest lone = Name(400, 200, 3, 1), sun = Name(400, 200, 3, 2e30), mercury = Name(403, 201, 2, 3e23);
  const TLabelRequest atRightEdge = Name(880, 200, 2, 1), atBottomRight = Name(880, 495, 2, 1);
  const TLabelRequest earth = Name(400, 200, 2, 6e24), moon = Name(400, 200, 2, 7e22);
  const TLabelRequest near = Name(400, 200, 6, 0), far = Name(400, 200, 2, 0);
  const TLabelRequest huge = Name(450, 250, 2000, 1);
  const TLabelRequest broken = Name(std::nan(""), 200, 2, 1e30), noSize = Name(400, 200, std::nan(""), 1e30);
  const TBox readout{0, 0, 300, 60};
  const TLabelRequest underReadout = Name(250, 30, 2, 1), belowReadout = Name(250, 62, 2, 1);
  const std::vector<Case> cases = {
      {"a lone body: right of its disc, level with its centre", {lone}, {}, {Right(lone)}},
      {"the Sun and Mercury a few pixels apart: the lighter one goes to the left",
       {mercury, sun},
       {},
       {Left(mercury), Right(sun)}},
      {"the Earth and the Moon at one pixel, in either order", {moon, earth}, {}, {Left(moon), Right(earth)}},
      {"equal masses: the larger disc, the nearer body, first", {far, near}, {}, {Left(far), Right(near)}},
      {"at the right edge the name goes left", {atRightEdge}, {}, {Left(atRightEdge)}},
      {"in the bottom right corner: a line higher on the left",
       {atBottomRight},
       {},
       {TBox{880 - 2 * std::sqrt(0.5) - LabelGap - 50, 495 - 7 - 14, 50, 14}}},
      {"the readout's panel is kept clear: a line lower",
       {belowReadout},
       {readout},
       {TBox{250 + 2 * std::sqrt(0.5) + LabelGap, 62 - 7 + 14, 50, 14}}},
      {"nothing under the readout's panel", {underReadout}, {readout}, {std::nullopt}},
      {"seen from close by, over the disc", {huge}, {}, {Right(Name(450, 250, 0, 1))}},
      {"a centre that is not a number", {broken, lone}, {}, {std::nullopt, Right(lone)}},
      {"a size that is not a number", {noSize, lone}, {}, {std::nullopt, Right(lone)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::optional<TBox>> placed = PlaceLabels(c.labels, View, c.taken);
    ASSERT_EQ(c.expected.size(), placed.size());
    for (std::size_t k = 0; k < placed.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(c.expected[k].has_value(), placed[k].has_value());
      if (c.expected[k] && placed[k]) {
        EXPECT_EQ(*c.expected[k], *placed[k]);
      }
    }
  }
}

// Ten bodies at one spot: three lines on either side, the heaviest in the middle ones, and
// the four lightest go without.
TEST(PlaceLabels, ACrowdKeepsTheHeaviestNames) {
  std::vector<TLabelRequest> crowd;
  for (int k = 0; k < 10; ++k) crowd.push_back(Name(450, 250, 0, k));
  const std::vector<std::optional<TBox>> placed = PlaceLabels(crowd, View, {});
  for (int k = 0; k < 10; ++k) EXPECT_EQ(k >= 4, placed[k].has_value()) << "body " << k;
  EXPECT_EQ(Right(crowd[9]), placed[9]);
  EXPECT_EQ(Left(crowd[8]), placed[8]);
  EXPECT_EQ(placed[9]->Top - 14, placed[7]->Top);  // a line higher
  ExpectNoneOverlapsAndAllWithin(placed, View);
}

TEST(PlaceLabels, ACrowdedViewNeverOverprints) {
  std::mt19937 engine(7);
  std::uniform_real_distribution<double> x(-20, 920), y(-20, 520), r(0, 30), m(0, 1e30), w(20, 90);
  for (int round = 0; round < 20; ++round) {
    std::vector<TLabelRequest> labels;
    for (int k = 0; k < 254; ++k) labels.push_back({x(engine), y(engine), r(engine), m(engine), w(engine), 14});
    const TBox taken{0, 0, 250, 50};
    const std::vector<std::optional<TBox>> placed = PlaceLabels(labels, View, {taken});
    ExpectNoneOverlapsAndAllWithin(placed, View);
    int written = 0;
    for (const std::optional<TBox>& box : placed) {
      written += box.has_value();
      if (box) {
        EXPECT_FALSE(box->Overlaps(taken));
      }
    }
    EXPECT_GT(written, 30);
  }
}

}  // namespace
