// Moving the observer with the mouse. The view is translation(−observer) × rotation(α about
// x) × rotation(β about y), so α and β turn the scene about its origin and the observer
// stands in the turned scene, looking along −z.
#pragma once

#include "model/bodies.h"

namespace sferion {

inline constexpr double DegreesPerPixel = 0.5;
inline constexpr double ZoomPerNotch = 0.1;  // of the observer's distance

// A drag of (dx, dy) pixels: horizontal turns about y (β), vertical about x (α).
TObserver Turned(const TObserver& observer, double dx, double dy);

// `notches` of the wheel forward (negative: back): along the line of sight by a tenth of
// the observer's distance from the origin per notch, so that it slows as it closes in.
// `sceneSize` stands in for that distance while the observer is at the origin.
TObserver Zoomed(const TObserver& observer, double notches, double sceneSize);

// A drag of (dx, dy) pixels that the scene follows, in a view `viewHeight` pixels high.
TObserver Panned(const TObserver& observer, double dx, double dy, int viewHeight, double sceneSize);

// The value an observer field keeps of a place: the nearest single, but never beyond the
// largest finite one (±3.4e38), which the field and the file hold and its text shows.
float ObserverPlace(double metres);

// The observer moved so that every finite body, with its radius, is in a view of this
// aspect ratio, the angles kept. Where that would take the observer beyond the range an
// observer field holds, it stands at the range's end.
TObserver ShowingAll(const TAstrels& bodies, const TObserver& observer, double aspect);

// How far the bodies reach from the origin (the largest |P| + |R|), at least 1 m.
double SceneSize(const TAstrels& bodies);

// A point of the scene turned by α and β as the view turns it, before the observer's shift.
void Turn(const TObserver& observer, double p[3]);

}  // namespace sferion
