/*
 * Helpers the generators share. PlacedBody rounds mass and radius to single at once, while place
 * and velocity stay in extended precision. MoveToCentreOfMass shifts the bodies using those stored
 * masses, and Stored rounds place and velocity once. The generators shown place, centre and store
 * in that order, and Centred joins the middle two. ObserverShowing, AllStoredFinite and Degeneracy
 * take the stored records.
 */
#include "systems/new_system.h"

#include <cmath>
#include <string>

#include "model/body_name.h"
#include "view/camera.h"

namespace sferion {

TPlacedBody PlacedBody(std::string_view name, TColor color, long double mass, long double radius,
                       const TVector3& position, const TVector3& velocity) {
  TPlacedBody body;
  body.Record.Color = color;
  body.Record.Name = EncodeName(name);
  // Rounding the mass here means the centring below weighs each body with exactly the single mass
  // that is stored.
  body.Record.M = static_cast<float>(mass);
  body.Record.R = static_cast<float>(radius);
  body.Position = position;
  body.Velocity = velocity;
  return body;
}

void MoveToCentreOfMass(std::vector<TPlacedBody>& bodies) {
  // A body alone is its own centre of mass: taking m·v/m from v would leave it moving by
  // whatever that quotient rounds to.
  if (bodies.size() == 1) {
    bodies[0].Position = {};
    bodies[0].Velocity = {};
    return;
  }
  long double total = 0;
  TVector3 centre, drift;
  for (const TPlacedBody& body : bodies) {
    const long double m = body.Record.M;
    total += m;
    centre = {centre.X + m * body.Position.X, centre.Y + m * body.Position.Y, centre.Z + m * body.Position.Z};
    drift = {drift.X + m * body.Velocity.X, drift.Y + m * body.Velocity.Y, drift.Z + m * body.Velocity.Z};
  }
  // With no bodies, or only massless ones, the total stays 0 and the divisions would give NaN, so
  // the bodies are left as they are.
  if (!(total > 0)) return;
  centre = {centre.X / total, centre.Y / total, centre.Z / total};
  drift = {drift.X / total, drift.Y / total, drift.Z / total};
  for (TPlacedBody& body : bodies) {
    body.Position = {body.Position.X - centre.X, body.Position.Y - centre.Y, body.Position.Z - centre.Z};
    body.Velocity = {body.Velocity.X - drift.X, body.Velocity.Y - drift.Y, body.Velocity.Z - drift.Z};
  }
}

TAstrels Stored(const std::vector<TPlacedBody>& bodies) {
  TAstrels records;
  records.reserve(bodies.size());
  for (const TPlacedBody& body : bodies) {
    // A zero is stored as +0: a −0 (of a product with a negative share, say) would show in
    // the table and the files as "-0".
    auto single = [](long double value) {
      const float stored = static_cast<float>(value);
      // −0 compares equal to 0, so both zeros come back as +0, and every other value stays as
      // rounded.
      return stored == 0 ? 0.0f : stored;
    };
    TAstrel record = body.Record;
    record.P = {single(body.Position.X), single(body.Position.Y), single(body.Position.Z)};
    record.V = {single(body.Velocity.X), single(body.Velocity.Y), single(body.Velocity.Z)};
    records.push_back(record);
  }
  return records;
}

TAstrels Centred(std::vector<TPlacedBody> bodies) {
  MoveToCentreOfMass(bodies);
  return Stored(bodies);
}

TObserver ObserverShowing(const TAstrels& bodies, float alpha, double aspect, const TAstrels& alsoShown) {
  // The extra points join a copy, so ShowingAll frames both sets while the caller's records stay
  // as given.
  TAstrels shown = bodies;
  shown.insert(shown.end(), alsoShown.begin(), alsoShown.end());
  TObserver observer;
  observer.V = alpha;
  return ShowingAll(shown, observer, aspect);
}

bool AllStoredFinite(const TAstrels& bodies) {
  for (const TAstrel& body : bodies)
    if (!AllFinite(body) || !std::isfinite(body.M) || !std::isfinite(body.R)) return false;
  return true;
}

std::optional<std::string> Degeneracy(const TAstrels& bodies) {
  auto underflow = [](std::size_t k, const char* what, const char* how) {
    return "the system's values underflow single precision: body " + std::to_string(k + 1) + "'s " + what + " " + how;
  };
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    const TAstrel& body = bodies[k];
    // Masses and radii come from positive amounts: 0 is one that did not fit.
    if (!std::isnormal(body.M)) return underflow(k, "mass", body.M == 0 ? "stores as 0" : "is subnormal");
    if (!std::isnormal(body.R)) return underflow(k, "radius", body.R == 0 ? "stores as 0" : "is subnormal");
    // A place or velocity may well be 0, so only the subnormal class is refused here.
    for (float value : {body.P.X, body.P.Y, body.P.Z})
      if (std::fpclassify(value) == FP_SUBNORMAL) return underflow(k, "place", "is subnormal");
    for (float value : {body.V.X, body.V.Y, body.V.Z})
      if (std::fpclassify(value) == FP_SUBNORMAL) return underflow(k, "velocity", "is subnormal");
  }
  // Places are compared as stored singles, so bodies distinct in extended precision can still
  // coincide after rounding. Each pair is checked once with i < j and reported with numbers
  // counted from 1.
  for (std::size_t i = 0; i < bodies.size(); ++i)
    for (std::size_t j = i + 1; j < bodies.size(); ++j)
      if (bodies[i].P.X == bodies[j].P.X && bodies[i].P.Y == bodies[j].P.Y && bodies[i].P.Z == bodies[j].P.Z)
        return "bodies " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
               " are at one place: the system is too small for single precision";
  return std::nullopt;
}

}  // namespace sferion
