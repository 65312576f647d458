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
    NotANumber,        // no number written in full (of the field's quantity, where it has one)
    OutOfRange,        // written in full, but beyond the range of doubles, or of singles for a mass or a radius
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

// A dialog's field holds one number, read once as ReadFullNumber reads it: written in full
// and within range, "1e", "." or "nan" refused. Neither separator can be mistaken there, so a
// plain number takes '.' or ',' whatever the user's separator, as a number before a unit
// does. (The table's plain cells keep to the user's separator and to the table's grammar.)
TFullNumber ReadFieldNumber(std::string_view text, std::string_view separator);
TFullNumber ReadFieldQuantity(std::string_view text, TQuantity quantity, std::string_view separator);

// Reads the entry; the distance, mass and radius as ReadFieldQuantity reads them (a plain
// number in SI units, or with a unit), the mass and radius then stored as singles as a cell
// stores them; the eccentricity and the angles as ReadFieldNumber reads them.
std::variant<TOrbitChoice, TOrbitEntryError> ReadOrbitEntry(const TOrbitEntry& entry, std::string_view separator);

// The new body on the entry's orbit about `central`: its relative state from the elements
// with μ = G (M + m) of the masses as stored.
std::variant<TAstrel, TOrbitEntryError> BodyFromOrbitEntry(const TAstrel& central, const TOrbitEntry& entry,
                                                           std::string_view separator);

}  // namespace sferion
