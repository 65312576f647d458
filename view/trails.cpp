/*
 * Keeps a fixed-length ring buffer of recent shown positions for each body. Record writes at next_
 * and wraps, count_ saturates at length_, and PointsOf unrolls a trail oldest first.
 */
#include "view/trails.h"

#include <cmath>

namespace sferion {

void TTrails::SetLength(std::size_t points) {
  length_ = points < 2 ? 2 : points;
  Clear();
}

void TTrails::Clear() {
  points_.clear();
  next_.clear();
  count_.clear();
}

void TTrails::Record(const TAstrels& shown) {
  // A change in the number of bodies resets every trail.
  if (points_.size() != shown.size()) {
    points_.assign(shown.size(), std::vector<T3DPoint>(length_));
    next_.assign(shown.size(), 0);
    count_.assign(shown.size(), 0);
  }
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const T3DPoint& p = shown[k].P;
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) continue;
    points_[k][next_[k]] = p;
    next_[k] = (next_[k] + 1) % length_;
    if (count_[k] < length_) ++count_[k];
  }
}

std::size_t TTrails::PointsOf(std::size_t k, std::vector<T3DPoint>& out) const {
  out.clear();
  if (k >= points_.size()) return 0;
  // Length 5, next 2 and count 5 give first = 2, read as slots 2, 3, 4, 0, 1.
  const std::size_t first = (next_[k] + length_ - count_[k]) % length_;
  for (std::size_t n = 0; n < count_[k]; ++n) out.push_back(points_[k][(first + n) % length_]);
  return out.size();
}

}  // namespace sferion
