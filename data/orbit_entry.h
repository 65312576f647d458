// A new body on an orbit about another, as the user types it: the orbit's size and shape,
// its angles in degrees, the body's mass and radius, each a text that may carry a unit.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "data/unit_text.h"
#include "model/bodies.h"
#include "model/orbit.h"

namespace sferion {

struct TOrbitEntry {
  // The semi-major axis a, or with `Pericentre` the distance at the pericentre q = a(1 − e),
  // or with `Circular` the radius of a circle: a length.
  std::string Distance;
  bool Pericentre = false;
  // A circle in the plane z = 0, the body at +x from the central one and moving
  // counter-clockwise seen from +z: only the distance counts, not the five numbers below.
  bool Circular = false;
  std::string Eccentricity;
  std::string Inclination;           // degrees, 0 to 180
  std::string AscendingNode;         // degrees
  std::string ArgumentOfPericentre;  // degrees
  std::string TrueAnomaly;           // degrees
  std::string Mass;                  // a mass
  std::string Radius;                // the body's own radius: a length
  std::string Name;                  // UTF-8
  TColor Color = 0;
};

enum class TOrbitField {
  Distance,
  Eccentricity,
  Inclination,
  AscendingNode,
  ArgumentOfPericentre,
  TrueAnomaly,
  Mass,
  Radius
};

// Why an entry makes no orbit, and the field to mend.
struct TOrbitEntryError {
  enum TReason {
    NotANumber,        // no finite number (of the field's quantity, where it has one)
    NotPositive,       // a distance of zero or less
    Negative,          // an eccentricity, a mass or a radius below zero
    NotBelowOne,       // e ≥ 1 with a semi-major axis: a hyperbola is given by its pericentre
    Parabola,          // e = 1: no finite semi-major axis
    InclinationRange,  // i outside 0 to 180°
    BeyondAsymptote,   // a hyperbola's body where its branch does not reach
    NoMass,            // the central body and the new one weigh nothing together
    TooLarge,          // the body's place or speed does not fit in single precision
  };
  TOrbitField Field;
  TReason Reason;
  long double Limit = 0;  // beyond the asymptote: the largest |ν| the branch reaches, degrees
};

// The orbit the entry describes, the angles in radians, for a body of the mass it gives.
struct TOrbitChoice {
  TOrbitalElements Elements;
  float Mass = 0;
  float Radius = 0;
};

// A dialog's field holds one number, which neither separator can make ambiguous: a plain
// number takes '.' or ',' whatever the user's separator, as a number before a unit does.
// (The table's plain cells keep to the user's separator.)
std::optional<long double> TryParseFieldNumber(std::string_view text, std::string_view separator);
std::optional<float> TryParseFieldQuantity(std::string_view text, TQuantity quantity, std::string_view separator);
std::optional<long double> TryParseFieldExtendedQuantity(std::string_view text, TQuantity quantity,
                                                         std::string_view separator);

// Reads the entry; numbers as the table reads a cell of the same quantity (a plain number in
// SI units, or with a unit), the eccentricity and the angles as plain numbers, each in
// either separator.
std::variant<TOrbitChoice, TOrbitEntryError> ReadOrbitEntry(const TOrbitEntry& entry, std::string_view separator);

// The new body on the entry's orbit about `central`: its relative state from the elements
// with μ = G (M + m) of the masses as stored.
std::variant<TAstrel, TOrbitEntryError> BodyFromOrbitEntry(const TAstrel& central, const TOrbitEntry& entry,
                                                           std::string_view separator);

}  // namespace sferion
