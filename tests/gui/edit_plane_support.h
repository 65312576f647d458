// The faint grid the view draws while a drag moves a body or an arrow's head in a plane,
// looked for in the view's pixels.
#pragma once

#include <QImage>
#include <algorithm>
#include <utility>

#include "view/arrow_dragging.h"
#include "view/edit_plane.h"
#include "view/scene_drawing.h"

namespace sferion {

// Whether a pixel is the grid's: its blue over black at its share, well above its red.
inline bool GridPixel(QRgb pixel) {
  const int least = static_cast<int>(255 * PlaneGridColour[2] * PlaneGridColour[3] * 0.6);
  return qBlue(pixel) >= least && qBlue(pixel) > qRed(pixel) + 20;
}

// How many points of the grid drawn for `plane` (a quarter and three quarters along each line
// across its disc) show a grid pixel within a pixel of where they project, of how many land
// in the image.
inline std::pair<int, int> GridPointsShown(const QImage& image, const TEditPlane& plane, const TObserver& observer,
                                           const ViewProjection& projection) {
  const std::optional<double> reach = PlaneGridReachAt(plane.Point, observer, projection);
  if (!reach) return {0, 0};
  const auto lines = PlaneGrid(plane, *reach);
  int shown = 0, looked = 0;
  for (std::size_t k = 0; k + 64 < lines.size(); ++k)  // the lines across, not the rim
    for (const double along : {0.25, 0.75}) {
      const T3DPoint& a = lines[k][0];
      const T3DPoint& b = lines[k][1];
      const T3DPoint at{float(a.X + along * (double(b.X) - a.X)), float(a.Y + along * (double(b.Y) - a.Y)),
                        float(a.Z + along * (double(b.Z) - a.Z))};
      const auto pixel = PointOnScreen(at, observer, projection);
      if (!pixel) continue;
      const int x = static_cast<int>((*pixel)[0]), y = static_cast<int>((*pixel)[1]);
      if (x < 1 || y < 1 || x + 1 >= image.width() || y + 1 >= image.height()) continue;
      ++looked;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) found = GridPixel(image.pixel(x + dx, y + dy));
      shown += found;
    }
  return {shown, looked};
}

}  // namespace sferion
