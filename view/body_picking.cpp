/*
 * Finds the body under a click. ScreenDiscs makes each body a disc in pixels from its projected
 * centre and its radius scaled at its depth. PickBody takes, among the discs holding the point,
 * the one whose near side is closest to the eye.
 */
#include "view/body_picking.h"

#include <cmath>

namespace sferion {

std::vector<std::optional<TScreenDisc>> ScreenDiscs(const TAstrels& bodies, const TObserver& observer,
                                                    const ViewProjection& projection,
                                                    const std::vector<double>& radii) {
  const auto centres = ProjectedCentres(bodies, observer, projection);
  std::vector<std::optional<TScreenDisc>> discs(bodies.size());
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    if (!centres[k]) continue;
    const double depth = EyeDepth(bodies[k].P, observer);
    // A negative radius counts by its size; a radii list shorter than the bodies leaves the rest
    // at their own R.
    const double radius = std::fabs(k < radii.size() ? radii[k] : double(bodies[k].R));
    const double pixels = radius * PixelsPerMetre(depth, projection);
    if (!std::isfinite(pixels) || !std::isfinite((*centres[k])[0]) || !std::isfinite((*centres[k])[1])) continue;
    discs[k] = TScreenDisc{(*centres[k])[0], (*centres[k])[1], pixels, depth - radius};
  }
  return discs;
}

std::optional<std::size_t> PickBody(const std::vector<std::optional<TScreenDisc>>& discs, double x, double y,
                                    double tolerance) {
  std::optional<std::size_t> picked;
  for (std::size_t k = 0; k < discs.size(); ++k) {
    const std::optional<TScreenDisc>& disc = discs[k];
    if (!disc || std::hypot(x - disc->X, y - disc->Y) > disc->Radius + tolerance) continue;
    // Strict less-than keeps the earlier body among equal depths.
    if (!picked || disc->Near < discs[*picked]->Near) picked = k;
  }
  return picked;
}

}  // namespace sferion
