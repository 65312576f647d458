// Fitting the perspective projection's depth range to the bodies and the observer.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/bodies.h"

namespace sferion {

struct DepthRange {
  float Near = 0;
  float Far = 0;
};

// The designed near/far fit, kept to the bit because the projection of every frame depends
// on it: per body in index order, near takes the smaller of itself and D − R and is then
// halved, far the larger of itself and D + R and is then multiplied by 12, both stored as
// singles; D = cos β · cos α · distance.
// Starts from near = 3.4e38 (as a single) and far = 0, so no bodies leave near > far.
DepthRange FitDepthRange(const TAstrels& bodies, const TObserver& observer);

// The fit above halves near and multiplies far once per body, so past a few dozen bodies far
// overflows and near collapses, and an observer inside a body gives a negative near: the view
// goes blank or loses its depth order. This keeps a usable fit and replaces any other by the
// range the bodies in front of the observer really occupy in eye space, with enough depth
// buffer resolution to order them.
DepthRange UsableDepthRange(const DepthRange& fitted, const TAstrels& bodies, const TObserver& observer);

// Largest far/near ratio kept: a 24-bit depth buffer still orders bodies well within it.
inline constexpr float MaxDepthRatio = 1e4f;

// Where a point lands in eye space: translation by −observer after the rotations by α about
// x and β about y, as the scene is drawn. Returns the distance in front of the eye (−z).
double EyeDepth(const T3DPoint& p, const TObserver& observer);

// Everything the projection needs, computed whenever the bodies or the view change.
struct ViewProjection {
  double FieldOfView = 30;  // degrees, vertical
  double Aspect = 1;
  double Near = 1;
  double Far = 2;
  int Width = 0;
  int Height = 0;
};

ViewProjection FitProjection(const TAstrels& bodies, const TObserver& observer, int width, int height);

// How many of the projection's pixels a metre spans at `depth` in front of the eye (pixels
// are square, so across and up alike); 0 for a depth at or behind the eye.
double PixelsPerMetre(double depth, const ViewProjection& projection);

// Where each body's centre lands in the projection's viewport (Width × Height pixels), from
// its top left, through the camera and perspective the scene is drawn with; nothing for a
// body at or behind the eye, or not a number. The same arithmetic as gluProject on those
// matrices, in double precision from the singles, so that the names can be placed before
// the frame is drawn (the scene's own matrices are singles: the two agree to far below a
// pixel).
std::vector<std::optional<std::array<double, 2>>> ProjectedCentres(const TAstrels& bodies, const TObserver& observer,
                                                                   const ViewProjection& projection);

// The radius each body is drawn with: its own, raised where that would cover fewer than
// `leastPixels` pixels across at its depth, so that a body far below a pixel still shows
// where it is. A body behind the eye keeps its own; with leastPixels 0 every body does.
std::vector<double> DrawnRadii(const TAstrels& bodies, const TObserver& observer, const ViewProjection& projection,
                               double leastPixels);

// A box of the view in its pixels, from its top left.
struct TViewBox {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool Empty() const { return !(Width > 0 && Height > 0); }
};

// Show all beside what covers the top left corner of a width × height view (the readout's
// panel): the observer moved, the angles kept, so that every finite body with its radius
// lands in the free part below the box or right of it, whichever shows the bodies larger,
// with a tenth of room as ShowingAll keeps. With nothing covered, or too little left free
// beside the box (less than a quarter of the view across or down), it is ShowingAll over the
// whole view.
TObserver ShowingAllBeside(const TAstrels& bodies, const TObserver& observer, int width, int height,
                           const TViewBox& covered);

// The same fit into any box of the view; nothing when it holds no finite body.
std::optional<TObserver> ShowingAllIn(const TAstrels& bodies, const TObserver& observer, int width, int height,
                                      const TViewBox& box);

}  // namespace sferion
