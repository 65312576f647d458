// What every generator of a ready system shares: bodies placed in extended precision and
// moved to their centre of mass, and an observer that shows them all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/initial_data_file.h"
#include "model/orbit.h"

namespace sferion {

// The main window's view at its designed size (921 × 608 less the 115 pixels of the
// parameters below it): the aspect a generated observer is fitted for.
inline constexpr double DesignedViewAspect = 921.0 / 493.0;

// The language of the names a generator gives its bodies: the window passes its interface's,
// sferion-new its --lang or the locale's.
enum class TNameLanguage { Russian, English };

// `russian` or `english` as `language` asks.
inline const char* InLanguage(TNameLanguage language, const char* russian, const char* english) {
  return language == TNameLanguage::Russian ? russian : english;
}

// A body before its place and velocity are stored: the record carries the colour, name,
// mass and radius.
struct TPlacedBody {
  TAstrel Record;
  TVector3 Position;
  TVector3 Velocity;
};

TPlacedBody PlacedBody(std::string_view name, TColor color, long double mass, long double radius,
                       const TVector3& position = {}, const TVector3& velocity = {});

// Moves the bodies so that their centre of mass is at the origin and their total momentum
// zero, both weighed with the masses as stored.
void MoveToCentreOfMass(std::vector<TPlacedBody>& bodies);

// The records, each place and velocity rounded once to single, a zero as +0.
TAstrels Stored(const std::vector<TPlacedBody>& bodies);

// Both: the records about their centre of mass at rest.
TAstrels Centred(std::vector<TPlacedBody> bodies);

// An observer with the field of view 30° and the scene turned by `alpha` about x, placed as
// the view's "Show all" places it so that every body (and every point of `alsoShown`, a place
// the bodies will reach) is in a view of `aspect`.
TObserver ObserverShowing(const TAstrels& bodies, float alpha, double aspect, const TAstrels& alsoShown = {});

// Whether every mass, radius, place and velocity is a finite single: a system too large for
// single precision is not one the program can run.
bool AllStoredFinite(const TAstrels& bodies);

// Why the stored system is one no run can start from, or nothing when it is not: a mass or
// radius that stored as 0 or below the normal singles, a place or velocity among the
// subnormals, where a system too small for single precision loses its shape, or two bodies
// at one place (the distance 0 makes the energy infinite). Said in English, as "the
// system's values underflow single precision: body 2's radius stores as 0".
std::optional<std::string> Degeneracy(const TAstrels& bodies);

}  // namespace sferion
