// Where the bodies' names are written over the view, so that no name is written over
// another: bodies that crowd one spot (a planet and its moon from afar) get their names
// on different sides, and a name with no room left is not written at all.
#pragma once

#include <optional>
#include <vector>

namespace sferion {

// A rectangle in the view's pixels, from its top left.
struct TBox {
  double Left = 0, Top = 0, Width = 0, Height = 0;

  double Right() const { return Left + Width; }
  double Bottom() const { return Top + Height; }
  // Whether the two share more than an edge.
  bool Overlaps(const TBox& other) const;
  bool Within(const TBox& outer) const;
  bool operator==(const TBox&) const = default;
};

// A body's name, to be written beside its disc.
struct TLabelRequest {
  double X = 0, Y = 0;           // the body's centre in the view
  double Radius = 0;             // the disc's radius as drawn, in pixels
  double Mass = 0;               // a heavier body's name is placed first
  double Width = 0, Height = 0;  // the name's box as written, its outline included
};

// Between a disc's edge and the name beside it, in pixels.
inline constexpr double LabelGap = 4;

// Each name's box, or nothing where it found no room. Names are placed the heaviest body's
// first (equal masses: the larger disc's, then the earlier body's), each in the first of
// these places about its disc that lies wholly within `view` and clear of `taken` and of
// every name placed before it: right of the disc, left of it, a line higher or lower on
// either side, then above and below it. A disc seen from so close that none of them is
// free has its name tried the same way about its centre, over the disc. A body whose
// centre or size is not a number gets no name.
std::vector<std::optional<TBox>> PlaceLabels(const std::vector<TLabelRequest>& labels, const TBox& view,
                                             const std::vector<TBox>& taken);

// The place a name is tried first and written in wherever it is free: right of its disc.
TBox HomePlace(const TLabelRequest& label);

// A thin line from a body to its name, for a name written away from its home place, where it
// might be taken for another body's.
struct TLeaderLine {
  double X1 = 0, Y1 = 0;  // on the disc's edge, towards the name (its centre for no disc)
  double X2 = 0, Y2 = 0;  // the point of the name's box nearest the body's centre
  bool operator==(const TLeaderLine&) const = default;
};

// The line that joins `label`'s body to its name written in `box`; nothing for a name at its
// home place, a box that reaches the disc, or anything not a number.
std::optional<TLeaderLine> LeaderLine(const TLabelRequest& label, const TBox& box);

}  // namespace sferion
