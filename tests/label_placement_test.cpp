/*
 * Tests name placement for bodies on a view. PlaceLabels takes one request per body (centre, disc
 * radius, mass and name size), the view and boxes already taken, and returns for each request, in
 * input order, a box or nothing. LeaderLine draws a line from a disc to its name when the name is
 * not at its home place. The tests check TBox's overlap and containment rules, hand-worked cases,
 * crowds, a random crowd that must never overprint, and exact agreement with
 * PlacedCheckingEveryName, a plain search that checks every candidate against every box placed
 * before it.
 */
#include "view/label_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>

namespace sferion {

// Lets gtest print a TBox in failure messages as left, top, width × height. gtest finds it by
// argument-dependent lookup, so it has to sit in TBox's namespace.
void PrintTo(const TBox& box, std::ostream* out) {
  *out << "{" << box.Left << ", " << box.Top << " " << box.Width << "×" << box.Height << "}";
}

}  // namespace sferion

using namespace sferion;

namespace {

// A 900 by 500 view at the origin, shared by most tests.
const TBox View{0, 0, 900, 500};

// A name 50 by 14 pixels.
TLabelRequest Name(double x, double y, double radius, double mass) { return {x, y, radius, mass, 50, 14}; }

// The home place: the name starts LabelGap beyond the disc's right edge and is centred on Y. For
// Name(400, 200, 3, 1) the box is {403 + LabelGap, 193, 50, 14}.
TBox Right(const TLabelRequest& l) { return {l.X + l.Radius + LabelGap, l.Y - l.Height / 2, l.Width, l.Height}; }
// The mirror of Right: the name's right edge sits LabelGap left of the disc.
TBox Left(const TLabelRequest& l) {
  return {l.X - l.Radius - LabelGap - l.Width, l.Y - l.Height / 2, l.Width, l.Height};
}

// Entries without a box are skipped. Each remaining pair is checked once, because b starts after
// a.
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

// Boxes overlap only when they share some area, so touching edges do not count. {29, 19, 5, 5}
// shares a 1 by 1 corner with the box spanning 10–30 by 10–20. {895, 0, 10, 10} reaches x = 905,
// past the view's 900.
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

// Each case lists the requests, the boxes already taken and the expected result for each request
// by index.
TEST(PlaceLabels, EachCase) {
  struct Case {
    const char* what;
    std::vector<TLabelRequest> labels;
    std::vector<TBox> taken;
    std::vector<std::optional<TBox>> expected;
  };
  // Mercury sits 3 px from the Sun. The heavier body is placed first and takes the right-hand
  // place.
  const TLabelRequest lone = Name(400, 200, 3, 1), sun = Name(400, 200, 3, 2e30), mercury = Name(403, 201, 2, 3e23);
  // atRightEdge's right place would end past x = 900. atBottomRight's middle row would reach y =
  // 502, and its upper-right slanted row also runs past the right edge. The upper-left slanted row
  // is therefore the first that fits, with top 495 − 7 − 14 = 474.
  const TLabelRequest atRightEdge = Name(880, 200, 2, 1), atBottomRight = Name(880, 495, 2, 1);
  const TLabelRequest earth = Name(400, 200, 2, 6e24), moon = Name(400, 200, 2, 7e22);
  // Both masses are 0, so the tie goes to the larger disc: near, with radius 6, takes the right
  // place.
  const TLabelRequest near = Name(400, 200, 6, 0), far = Name(400, 200, 2, 0);
  // With radius 2000 every place around the disc leaves the view. The search then retries about
  // the bare centre, as if the radius were 0.
  const TLabelRequest huge = Name(450, 250, 2000, 1);
  // A NaN centre or radius gives no box, and the other requests are still placed.
  const TLabelRequest broken = Name(std::nan(""), 200, 2, 1e30), noSize = Name(400, 200, std::nan(""), 1e30);
  const TBox readout{0, 0, 300, 60};
  // The readout covers y from 0 to 60. At y = 62, the right, left and upper slanted boxes of
  // belowReadout reach into it (the right and left tops are at 55), so the lower-right box, with
  // top 69, is taken.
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
    // Results are compared index by index; SCOPED_TRACE reports the case and the index.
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
  // Ten points at one spot with radius 0 and masses 0 to 9, so body 9 is placed first.
  std::vector<TLabelRequest> crowd;
  for (int k = 0; k < 10; ++k) crowd.push_back(Name(450, 250, 0, k));
  const std::vector<std::optional<TBox>> placed = PlaceLabels(crowd, View, {});
  // Bodies 0 to 3, the lightest, get no name; the other six fill the rows beside the point.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(k >= 4, placed[k].has_value()) << "body " << k;
  EXPECT_EQ(Right(crowd[9]), placed[9]);
  EXPECT_EQ(Left(crowd[8]), placed[8]);
  // Body 7 takes the upper-right slanted row, one name height of 14 px above body 9's row.
  EXPECT_EQ(placed[9]->Top - 14, placed[7]->Top);  // a line higher
  ExpectNoneOverlapsAndAllWithin(placed, View);
}

TEST(PlaceLabels, ACrowdedViewNeverOverprints) {
  std::mt19937 engine(7);
  // Centres range 20 px past each side of the view, so some bodies lie outside it. The fixed seed
  // makes every run draw the same crowds.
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
    // Requires real output, so that the no-overlap checks cannot pass by placing almost nothing.
    EXPECT_GT(written, 30);
  }
}

// The search as first written: every candidate checked against every name placed before.
std::vector<std::optional<TBox>> PlacedCheckingEveryName(const std::vector<TLabelRequest>& labels, const TBox& view,
                                                         const std::vector<TBox>& taken) {
  // Orders requests heaviest first. A NaN mass counts as minus infinity so that it sorts last
  // instead of breaking the comparison.
  std::vector<std::size_t> order(labels.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  const auto weight = [&](std::size_t k) {
    return std::isnan(labels[k].Mass) ? -std::numeric_limits<double>::infinity() : labels[k].Mass;
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (weight(a) != weight(b)) return weight(a) > weight(b);
    // Equal masses go larger |radius| first; stable_sort keeps input order for full ties.
    return std::fabs(labels[a].Radius) > std::fabs(labels[b].Radius);
  });
  std::vector<std::optional<TBox>> placed(labels.size());
  std::vector<TBox> occupied = taken;
  for (const std::size_t k : order) {
    const TLabelRequest& l = labels[k];
    // A non-finite centre, radius or size means no place; only the mass may be NaN.
    if (!std::isfinite(l.X) || !std::isfinite(l.Y) || !std::isfinite(l.Radius) || !std::isfinite(l.Width) ||
        !std::isfinite(l.Height))
      continue;
    // The first pass places the name around the disc. The second, with r = 0, places it around the
    // bare centre and runs only when nothing fitted. The check on r == 0 stops a repeat of the
    // same pass when the radius is already zero.
    for (const double r : {std::fabs(l.Radius), 0.0}) {
      const double right = l.X + r + LabelGap, left = l.X - r - LabelGap - l.Width;
      // The slanted rows start at the disc's 45° point plus the gap; for r = 2 that is 1.414 +
      // LabelGap from the centre.
      const double slanted = r * std::sqrt(0.5) + LabelGap, middle = l.Y - l.Height / 2;
      // Candidates in order of preference: right, left, upper right, lower right, upper left,
      // lower left, centred above, centred below.
      const TBox places[] = {
          {right, middle, l.Width, l.Height},
          {left, middle, l.Width, l.Height},
          {l.X + slanted, middle - l.Height, l.Width, l.Height},
          {l.X + slanted, middle + l.Height, l.Width, l.Height},
          {l.X - slanted - l.Width, middle - l.Height, l.Width, l.Height},
          {l.X - slanted - l.Width, middle + l.Height, l.Width, l.Height},
          {l.X - l.Width / 2, l.Y - r - LabelGap - l.Height, l.Width, l.Height},
          {l.X - l.Width / 2, l.Y + r + LabelGap, l.Width, l.Height},
      };
      // The first candidate inside the view that overlaps no occupied box wins.
      for (const TBox& box : places)
        if (box.Within(view) &&
            std::none_of(occupied.begin(), occupied.end(), [&](const TBox& other) { return box.Overlaps(other); })) {
          placed[k] = box;
          break;
        }
      if (placed[k] || r == 0) break;
    }
    // A placed box joins the taken boxes, so lighter names must avoid it.
    if (placed[k]) occupied.push_back(*placed[k]);
  }
  return placed;
}

// Crowds of every density on views of every size, with names on the grid's lines and taken
// boxes reaching out of the view: the places are those the plain search finds.
TEST(PlaceLabels, TheSameAsCheckingEveryNamePlaced) {
  struct Case {
    const char* what;
    TBox view;
    int names;
    double spread;  // of the centres about the view's middle, in view widths
    double snap;    // centres on multiples of this many pixels; 0: anywhere
  };
  // The cases span loose and dense crowds and centres on multiples of 24 or 12 px with names two
  // cells by one. They also cover a view away from the origin, a view smaller than a name, a very
  // large view and an empty view.
  const Case cases[] = {
      {"a cluster in a window", {0, 0, 921, 493}, 254, 0.4, 0},
      {"a dense crowd", {0, 0, 921, 493}, 254, 0.05, 0},
      {"on the grid's lines", {0, 0, 960, 480}, 200, 0.5, 24},
      {"on half a cell", {0, 0, 960, 480}, 200, 0.5, 12},
      {"a view away from the origin", {-300, 50, 640, 300}, 150, 0.6, 0},
      {"a view smaller than a cell", {0, 0, 20, 10}, 30, 1, 0},
      {"a view far larger than the grid", {0, 0, 1e5, 4e4}, 254, 0.3, 0},
      {"an empty view", {0, 0, 0, 0}, 20, 1, 0},
  };
  std::mt19937 engine(17);
  std::uniform_real_distribution<double> unit(-0.5, 0.5), width(10, 120), mass(0, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TLabelRequest> labels;
    for (int k = 0; k < c.names; ++k) {
      double x = c.view.Left + c.view.Width / 2 + unit(engine) * 2 * c.spread * c.view.Width;
      // The vertical spread is also scaled by the view's width, so tall spreads can fall outside
      // short views.
      double y = c.view.Top + c.view.Height / 2 + unit(engine) * 2 * c.spread * c.view.Width;
      if (c.snap > 0) x = std::round(x / c.snap) * c.snap, y = std::round(y / c.snap) * c.snap;
      // Every fifth radius is 0 and every seventh mass is NaN. The masses are whole numbers from 0
      // to 10, so ties are common and exercise the radius and input-order tie-breaks.
      labels.push_back({x, y, k % 5 == 0 ? 0.0 : std::fabs(unit(engine)) * 20,
                        k % 7 == 0 ? NAN : std::round(mass(engine)), c.snap > 0 ? c.snap * 2 : width(engine),
                        c.snap > 0 ? c.snap : 14});
    }
    labels.push_back({NAN, 5, 1, 100, 30, 14});  // no place at all
    // The taken boxes reach past the view's top left and bottom right; one has a NaN left edge.
    const std::vector<TBox> taken = {{c.view.Left - 20, c.view.Top - 20, 200, 60},
                                     {c.view.Right() - 50, c.view.Bottom() - 30, 400, 400},
                                     {NAN, 0, 10, 10}};
    const std::vector<std::optional<TBox>> placed = PlaceLabels(labels, c.view, taken);
    // The whole result must match the plain search exactly.
    EXPECT_EQ(PlacedCheckingEveryName(labels, c.view, taken), placed);
    // On views wider than 100 px, more than ten names must be placed, so that the match is not a
    // trivial one between two empty results.
    if (c.view.Width > 100) {
      EXPECT_GT(std::count_if(placed.begin(), placed.end(), [](const auto& box) { return box.has_value(); }), 10);
    }
  }
}

}  // namespace

// The line ends at the box's point nearest the body's centre and starts where the segment from the
// centre toward that point crosses the disc's edge. For the point case the centre is (300, 200)
// and the box spans y 180 to 194, so the end is (340, 194).
TEST(LeaderLine, JoinsTheDiscsEdgeToTheNearestPointOfANameWrittenAwayFromHome) {
  const TLabelRequest body = Name(300, 200, 10, 1);
  const TLabelRequest point = Name(300, 200, 0, 1);
  // The name's height, 14.
  const double h = body.Height;
  struct Case {
    const char* name;
    TLabelRequest label;
    TBox box;
    std::optional<TLeaderLine> line;
  };
  const Case cases[] = {
      {"at home, right of the disc", body, Right(body), std::nullopt},
      {"home is where it starts", body, HomePlace(body), std::nullopt},
      // Left of the disc: the box's right edge at its middle, the gap away from the edge.
      {"left of the disc", body, Left(body), TLeaderLine{290, 200, 300 - 10 - LabelGap, 200}},
      // A line below on the right: the box's top left corner is nearest, along the diagonal.
      {"below right, a corner nearest",
       body,
       {320, 220, 50, h},
       TLeaderLine{300 + 10 / std::sqrt(2.0), 200 + 10 / std::sqrt(2.0), 320, 220}},
      // Straight above: the bottom edge's point over the centre.
      {"above", body, {275, 150, 50, h}, TLeaderLine{300, 190, 300, 150 + h}},
      // A disc too small to have an edge: from its centre.
      {"from the centre of a point", point, {340, 180, 50, h}, TLeaderLine{300, 200, 340, 194}},
      // Moved, but reaching into the disc, or over its centre: plainly its own name.
      {"touching the disc", body, {305, 185, 50, h}, std::nullopt},
      {"over the centre", body, {280, 195, 50, h}, std::nullopt},
      {"a centre that is no number", Name(NAN, 200, 10, 1), {400, 100, 50, h}, std::nullopt},
      {"a box that is no number", body, {NAN, 100, 50, h}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TLeaderLine> line = LeaderLine(c.label, c.box);
    ASSERT_EQ(line.has_value(), c.line.has_value());
    if (!line) continue;
    // Compared within 1e-9 because the diagonal case goes through √2.
    EXPECT_NEAR(line->X1, c.line->X1, 1e-9);
    EXPECT_NEAR(line->Y1, c.line->Y1, 1e-9);
    EXPECT_NEAR(line->X2, c.line->X2, 1e-9);
    EXPECT_NEAR(line->Y2, c.line->Y2, 1e-9);
  }
}

TEST(LeaderLine, EveryNameOfACrowdBesideItsHomeGetsOneAndNoneAtHome) {
  // Eight bodies in one spot: the heaviest's name goes home, the others stack about it.
  std::vector<TLabelRequest> crowd;
  // Bodies 0.5 px apart with masses 10 down to 3, so body 0 is placed first and gets its home
  // place.
  for (int k = 0; k < 8; ++k) crowd.push_back(Name(450 + k * 0.5, 250, 2, 10 - k));
  const std::vector<std::optional<TBox>> placed = PlaceLabels(crowd, View, {});
  int lines = 0;
  for (std::size_t k = 0; k < crowd.size(); ++k) {
    if (!placed[k]) continue;
    const std::optional<TLeaderLine> line = LeaderLine(crowd[k], *placed[k]);
    EXPECT_EQ(line.has_value(), *placed[k] != HomePlace(crowd[k])) << k;
    if (!line) continue;
    ++lines;
    // It starts on the disc's edge and ends on the box's outline.
    EXPECT_NEAR(std::hypot(line->X1 - crowd[k].X, line->Y1 - crowd[k].Y), 2, 1e-9) << k;
    const TBox& box = *placed[k];
    // The end lies within the box's closed bounds.
    EXPECT_TRUE(line->X2 >= box.Left && line->X2 <= box.Right() && line->Y2 >= box.Top && line->Y2 <= box.Bottom());
    // The end lies on at least one of the box's four edges.
    EXPECT_TRUE(line->X2 == box.Left || line->X2 == box.Right() || line->Y2 == box.Top || line->Y2 == box.Bottom());
  }
  EXPECT_EQ(placed[0], HomePlace(crowd[0]));
  EXPECT_GE(lines, 5);
}
