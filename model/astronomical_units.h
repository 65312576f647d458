// The astronomical units the program reads and builds systems in, in SI units.
#pragma once

#include "model/advance_bodies.h"

namespace sferion {

inline constexpr long double PiL = 3.141592653589793238462643383279502884L;

// IAU 2012 Resolution B2 (exact), the Julian light year and IAU 2015 Resolution B2.
inline constexpr long double AstronomicalUnit = 149597870700.0L;  // m
inline constexpr long double LightYear = 9460730472580800.0L;     // m
inline constexpr long double Parsec = 648000.0L / PiL * AstronomicalUnit;
inline constexpr long double Day = 86400.0L;              // s
inline constexpr long double JulianYear = 365.25L * Day;  // s

// IAU 2015 Resolution B3: the nominal equatorial radii and gravitational parameters.
inline constexpr long double EarthRadius = 6.3781e6L;    // m
inline constexpr long double SunRadius = 6.957e8L;       // m
inline constexpr long double SunGM = 1.3271244e20L;      // m³ s⁻²
inline constexpr long double EarthGM = 3.986004e14L;     // m³ s⁻²
inline constexpr long double JupiterGM = 1.2668653e17L;  // m³ s⁻²

// Masses are the gravitational parameters divided by the program's G, not the CODATA masses:
// G = 6.67e-11 is 0.06 % below the measured value, and what moves a body is G·m, so "1 M☉"
// must give the Sun its true GM in this program rather than its mass in kilograms.
inline constexpr long double SunMass = SunGM / GravitationalConstant;
inline constexpr long double EarthMass = EarthGM / GravitationalConstant;
inline constexpr long double JupiterMass = JupiterGM / GravitationalConstant;

}  // namespace sferion
