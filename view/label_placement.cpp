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
  std::vector<TBox> occupied = taken;
  const auto free = [&](const TBox& box) {
    return box.Within(view) &&
           std::none_of(occupied.begin(), occupied.end(), [&](const TBox& other) { return box.Overlaps(other); });
  };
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
    if (placed[k]) occupied.push_back(*placed[k]);
  }
  return placed;
}

}  // namespace sferion
