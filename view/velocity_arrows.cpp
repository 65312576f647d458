/*
 * Turns each body's velocity relative to a frame into a drawable arrow. A first pass keeps the
 * bodies with a finite place, a positive finite speed and a positive pixel scale at their depth,
 * and remembers the fastest of them. The shared scale is then set from that body. A second pass
 * builds each shaft and a head whose strokes open across the line from EyePlace's eye position.
 */
#include "view/velocity_arrows.h"

#include <cmath>
#include <numbers>

namespace sferion {

namespace {

struct TDouble3 {
  double X = 0, Y = 0, Z = 0;
};

TDouble3 operator-(const TDouble3& a, const TDouble3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TDouble3 operator+(const TDouble3& a, const TDouble3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
TDouble3 operator*(double k, const TDouble3& a) { return {k * a.X, k * a.Y, k * a.Z}; }
TDouble3 Cross(const TDouble3& a, const TDouble3& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
double Length(const TDouble3& a) { return std::sqrt(a.X * a.X + a.Y * a.Y + a.Z * a.Z); }
bool Finite(const TDouble3& a) { return std::isfinite(a.X) && std::isfinite(a.Y) && std::isfinite(a.Z); }
T3DPoint Single(const TDouble3& a) {
  return {static_cast<float>(a.X), static_cast<float>(a.Y), static_cast<float>(a.Z)};
}
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

TVector3 EyePlace(const TObserver& observer) {
  // The scene is drawn as T(−o)·Rx(V)·Ry(W): the eye, at the origin after it, stands at
  // Ry(−W)·Rx(−V)·o before.
  const long double v = Radians(observer.V), w = Radians(observer.W);
  const long double x1 = observer.X;
  const long double y1 = observer.Y * std::cos(v) + observer.Z * std::sin(v);
  const long double z1 = -observer.Y * std::sin(v) + observer.Z * std::cos(v);
  return {x1 * std::cos(w) - z1 * std::sin(w), y1, x1 * std::sin(w) + z1 * std::cos(w)};
}

TArrows VelocityArrows(const TAstrels& shown, const TVector3& frameVelocity, const TObserver& observer,
                       const ViewProjection& projection) {
  TArrows arrows;
  struct TMoving {
    std::size_t Body;
    TDouble3 Place, Velocity;
    double Speed;
  };
  std::vector<TMoving> moving;
  double fastestPixelsPerMetre = 0;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const TAstrel& body = shown[k];
    const TDouble3 place{body.P.X, body.P.Y, body.P.Z};
    const TDouble3 velocity{static_cast<double>(body.V.X - frameVelocity.X),
                            static_cast<double>(body.V.Y - frameVelocity.Y),
                            static_cast<double>(body.V.Z - frameVelocity.Z)};
    const double speed = Length(velocity);
    // A speed that is not a number is no rest either.
    if (!(speed == 0)) arrows.AnyMoving = true;
    // PixelsPerMetre is 0 for a body at or behind the eye, so such a body is skipped below yet
    // still counts as moving.
    const double perMetre = PixelsPerMetre(EyeDepth(body.P, observer), projection);
    if (!Finite(place) || !std::isfinite(speed) || !(speed > 0) || !(perMetre > 0) || !std::isfinite(perMetre))
      continue;
    moving.push_back({k, place, velocity, speed});
    // The test is strictly greater, so among equal fastest speeds the first in index order sets
    // the scale.
    if (speed > arrows.Longest) {
      arrows.Longest = speed;
      fastestPixelsPerMetre = perMetre;
    }
  }
  if (moving.empty()) return arrows;
  // The scale makes the fastest arrow span ArrowShareOfHeight of the height at its depth. With
  // Height 600, 10 pixels per metre and 3 m/s it is 4 s: an arrow of 12 m, or 120 pixels.
  arrows.Scale = ArrowShareOfHeight * projection.Height / (fastestPixelsPerMetre * arrows.Longest);
  // A zero height or an overflowing product leaves no usable scale, so no arrows are returned, but
  // the set is still reported as moving.
  if (!std::isfinite(arrows.Scale) || !(arrows.Scale > 0)) {
    TArrows none;
    none.AnyMoving = true;
    return none;
  }
  const TVector3 eye = EyePlace(observer);
  const TDouble3 eyePlace{static_cast<double>(eye.X), static_cast<double>(eye.Y), static_cast<double>(eye.Z)};
  for (const TMoving& m : moving) {
    const TDouble3 shaft = arrows.Scale * m.Velocity;
    const TDouble3 tip = m.Place + shaft;
    const double length = Length(shaft);
    const TDouble3 along = (1 / length) * shaft;
    // Across both the arrow and the line of sight; an arrow seen end-on takes any across.
    TDouble3 across = Cross(along, tip - eyePlace);
    if (!(Length(across) > 0) || !Finite(across))
      across = Cross(along, std::fabs(along.X) < 0.9 ? TDouble3{1, 0, 0} : TDouble3{0, 1, 0});
    across = (1 / Length(across)) * across;
    // With a 12 m shaft the head is 2.4 m long, its base is 9.6 m from the tail, and each stroke
    // starts 1.2 m to either side.
    const double head = ArrowHeadShare * length;
    const TDouble3 base = tip - head * along;
    arrows.Arrows.push_back({m.Body, Single(m.Place), Single(tip), Single(base + (head * ArrowHeadHalfWidth) * across),
                             Single(base - (head * ArrowHeadHalfWidth) * across)});
  }
  return arrows;
}

}  // namespace sferion
