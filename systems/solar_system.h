// The Sun, the eight planets and the Moon on a given date, from ERFA's ephemerides.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/initial_data_file.h"
#include "systems/new_system.h"

namespace sferion {

// A date in Terrestrial Time as ERFA takes it: a Julian date in two parts whose sum is the date.
struct TJulianDate {
  double Day = 0;
  double Fraction = 0;
};

// The date of a calendar day and time in TT, from the year 1000 to 3000 (where the planets'
// series hold); nothing for a date that is no date or lies outside those years.
std::optional<TJulianDate> JulianDate(int year, int month, int day, int hour = 0, int minute = 0);

// The solar system on `date`: the planets from eraPlan94, the Earth from eraEpv00 and the Moon
// from eraMoon98, in the ecliptic frame of J2000 (x towards the equinox, z towards the
// ecliptic's north pole, as examples/solar-system.nb lies in the plane z = 0), moved to their
// centre of mass at rest. Masses are the DE440 gravitational parameters over the program's G;
// colours and display radii are those of examples/solar-system.nb, in its order, and so are
// the names in Russian; in English they are the bodies' English names (Sun, Mercury, …, Moon).
// Throws std::runtime_error where the series fail.
InitialData SolarSystem(const TJulianDate& date, TNameLanguage language = TNameLanguage::Russian);

// The names SolarSystem gives, in its order: the Sun, the planets, the Moon.
std::vector<std::string> SolarSystemNames(TNameLanguage language);

// The rotation from ERFA's equatorial frame (the mean equator and equinox of J2000) to the
// ecliptic one of J2000, by the IAU 2006 obliquity at J2000.
void EquatorialToEcliptic(double p[3]);

}  // namespace sferion
