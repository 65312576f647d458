// Where a window opens at a place kept from an earlier run: on one of today's screens, at a
// size the window can take.
#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>
#include <optional>

namespace sferion {

// The area that a window may take on the screen showing the centre of `place` (the screen
// less its panels), or nothing when no screen shows it.
inline std::optional<QRect> AvailableAreaAt(const QRect& place) {
  const QScreen* screen = QGuiApplication::screenAt(place.center());
  if (!screen) return std::nullopt;
  return screen->availableGeometry();
}

// `kept` cut to the edges of `area`. Where that takes something off, what is left grows
// back to `designed` as far as the area allows, so that a window mostly off the screen does
// not come back as a sliver; it is never smaller than `least` nor larger than the area, and
// stays inside it.
inline QRect FitToArea(const QRect& kept, const QSize& designed, const QSize& least, const QRect& area) {
  const QRect cut = kept.intersected(area);
  const QSize wanted = cut == kept ? cut.size() : cut.size().expandedTo(designed);
  const QSize size = wanted.expandedTo(least).boundedTo(area.size());
  QRect fitted(cut.topLeft(), size);
  fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - size.width() + 1));
  fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - size.height() + 1));
  return fitted;
}

}  // namespace sferion
