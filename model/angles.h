// Angles: the user gives degrees, the arithmetic takes radians.
#pragma once

namespace sferion {

inline constexpr double Pi = 3.14159265358979323846;

// (π × degrees) / 180, multiplied first and then divided, in double precision.
constexpr double Radians(double degrees) { return (Pi * degrees) / 180; }

}  // namespace sferion
