// The recent positions of every body, for the fading lines drawn behind them.
#pragma once

#include <cstddef>
#include <vector>

#include "model/bodies.h"

namespace sferion {

class TTrails {
 public:
  static constexpr std::size_t DefaultLength = 200;

  // Points kept per body; a change starts the trails afresh.
  void SetLength(std::size_t points);
  std::size_t Length() const { return length_; }
  void Clear();

  // One more point for every body, as shown; a set of another size starts afresh. A body
  // whose position is not finite gets no point.
  void Record(const TAstrels& shown);

  std::size_t Bodies() const { return points_.size(); }
  // Body k's points, oldest first, into `out`; returns their number.
  std::size_t PointsOf(std::size_t k, std::vector<T3DPoint>& out) const;

 private:
  std::size_t length_ = DefaultLength;
  std::vector<std::vector<T3DPoint>> points_;  // a ring per body
  std::vector<std::size_t> next_, count_;
};

}  // namespace sferion
