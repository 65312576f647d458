#include "view/label_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace sferion {

bool TBox::Overlaps(const TBox& other) const {
  return Left < other.Right() && other.Left < Right() && Top < other.Bottom() && other.Top < Bottom();
}

bool TBox::Within(const TBox& outer) const {
  return Left >= outer.Left && Top >= outer.Top && Right() <= outer.Right() && Bottom() <= outer.Bottom();
}

namespace {

// The places about a disc of radius r, in the order they are tried. Beside the disc come
// first, then a line above and below each of those, so that names crowding one spot stack
// up as a list on either side; right above and below the disc last, as those overlap the
// stacked places of a small disc.
std::array<TBox, 8> PlacesAbout(const TLabelRequest& label, double r) {
  const double x = label.X, y = label.Y, w = label.Width, h = label.Height;
  const double right = x + r + LabelGap, left = x - r - LabelGap - w;
  const double slanted = r * std::sqrt(0.5) + LabelGap;  // off the disc's edge at 45°
  const double middle = y - h / 2;
  return {{
      {right, middle, w, h},
      {left, middle, w, h},
      {x + slanted, middle - h, w, h},
      {x + slanted, middle + h, w, h},
      {x - slanted - w, middle - h, w, h},
      {x - slanted - w, middle + h, w, h},
      {x - w / 2, y - r - LabelGap - h, w, h},
      {x - w / 2, y + r + LabelGap, w, h},
  }};
}

// The boxes placed so far, filed by the cells of a grid over the view that each covers, so
// that a candidate is checked against the boxes about it rather than against every name
// placed before it, which for a crowd of names costs the square of their number. Two boxes
// that overlap share a point in the view, and so a cell: the answer is the same.
class TOccupied {
 public:
  explicit TOccupied(const TBox& view) : view_(view) {
    if (std::isfinite(view.Width) && std::isfinite(view.Height) && view.Width > 0 && view.Height > 0) {
      columns_ = static_cast<int>(std::clamp(view.Width / CellPixels, 1.0, double(MaxCells)));
      rows_ = static_cast<int>(std::clamp(view.Height / CellPixels, 1.0, double(MaxCells)));
    }
    cells_.resize(std::size_t(columns_) * std::size_t(rows_));
  }

  void Add(const TBox& box) {
    const int index = static_cast<int>(boxes_.size());
    boxes_.push_back(box);
    if (!(std::isfinite(box.Left) && std::isfinite(box.Top) && std::isfinite(box.Right()) &&
          std::isfinite(box.Bottom()))) {
      anywhere_.push_back(index);
      return;
    }
    const TCells under = CellsUnder(box);
    for (int row = under.Top; row <= under.Bottom; ++row)
      for (int column = under.Left; column <= under.Right; ++column) cells_[Cell(row, column)].push_back(index);
  }

  bool Overlaps(const TBox& box) const {
    const auto overlaps = [&](int k) { return box.Overlaps(boxes_[k]); };
    if (std::any_of(anywhere_.begin(), anywhere_.end(), overlaps)) return true;
    const TCells under = CellsUnder(box);
    for (int row = under.Top; row <= under.Bottom; ++row)
      for (int column = under.Left; column <= under.Right; ++column) {
        const std::vector<int>& cell = cells_[Cell(row, column)];
        if (std::any_of(cell.begin(), cell.end(), overlaps)) return true;
      }
    return false;
  }

 private:
  static constexpr double CellPixels = 24;  // about a name's height, a few letters across
  static constexpr int MaxCells = 256;

  struct TCells {
    int Left, Top, Right, Bottom;
  };
  // The cells under a box's closed extent, whatever lies beyond the view in its edge cells.
  // Monotonic in each edge, so two boxes that share a point share that point's cell.
  TCells CellsUnder(const TBox& box) const {
    const auto index = [](double at, double from, double length, int count) {
      if (count == 1 || !(at > from)) return 0;
      return std::min(count - 1, static_cast<int>(std::min((at - from) / length * count, double(count))));
    };
    return {index(box.Left, view_.Left, view_.Width, columns_), index(box.Top, view_.Top, view_.Height, rows_),
            index(box.Right(), view_.Left, view_.Width, columns_), index(box.Bottom(), view_.Top, view_.Height, rows_)};
  }
  std::size_t Cell(int row, int column) const { return std::size_t(row) * std::size_t(columns_) + column; }

  TBox view_;
  int columns_ = 1, rows_ = 1;
  std::vector<TBox> boxes_;
  std::vector<std::vector<int>> cells_;
  std::vector<int> anywhere_;  // boxes whose edges are not all numbers
};

bool Sound(const TLabelRequest& label) {
  return std::isfinite(label.X) && std::isfinite(label.Y) && std::isfinite(label.Radius) &&
         std::isfinite(label.Width) && std::isfinite(label.Height);
}

}  // namespace

std::vector<std::optional<TBox>> PlaceLabels(const std::vector<TLabelRequest>& labels, const TBox& view,
                                             const std::vector<TBox>& taken) {
  std::vector<std::size_t> order(labels.size());
  std::iota(order.begin(), order.end(), 0);
  // A mass that is not a number counts as the lightest.
  const auto weight = [&](std::size_t k) {
    const double m = labels[k].Mass;
    return std::isnan(m) ? -std::numeric_limits<double>::infinity() : m;
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (weight(a) != weight(b)) return weight(a) > weight(b);
    return std::fabs(labels[a].Radius) > std::fabs(labels[b].Radius);
  });

  std::vector<std::optional<TBox>> placed(labels.size());
  TOccupied occupied(view);
  for (const TBox& box : taken) occupied.Add(box);
  const auto free = [&](const TBox& box) { return box.Within(view) && !occupied.Overlaps(box); };
  for (const std::size_t k : order) {
    const TLabelRequest& label = labels[k];
    if (!Sound(label)) continue;
    const double r = std::fabs(label.Radius);
    for (const double about : {r, 0.0}) {
      for (const TBox& box : PlacesAbout(label, about))
        if (free(box)) {
          placed[k] = box;
          break;
        }
      if (placed[k] || about == 0) break;
    }
    if (placed[k]) occupied.Add(*placed[k]);
  }
  return placed;
}

TBox HomePlace(const TLabelRequest& label) { return PlacesAbout(label, std::fabs(label.Radius))[0]; }

std::optional<TLeaderLine> LeaderLine(const TLabelRequest& label, const TBox& box) {
  if (!Sound(label) ||
      !(std::isfinite(box.Left) && std::isfinite(box.Top) && std::isfinite(box.Right()) && std::isfinite(box.Bottom())))
    return std::nullopt;
  if (box == HomePlace(label)) return std::nullopt;
  const double x = std::clamp(label.X, box.Left, box.Right()), y = std::clamp(label.Y, box.Top, box.Bottom());
  const double r = std::fabs(label.Radius), dx = x - label.X, dy = y - label.Y;
  const double distance = std::hypot(dx, dy);
  if (!(distance > r)) return std::nullopt;  // the name lies on the disc, or touches it
  return TLeaderLine{label.X + dx / distance * r, label.Y + dy / distance * r, x, y};
}

}  // namespace sferion
