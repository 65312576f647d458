#include "systems/solar_system.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <stdexcept>

#include "model/astronomical_units.h"
#include "model/colour.h"
#include "systems/new_system.h"

namespace sferion {

namespace {

// Gravitational parameters of DE440 (Park et al. 2021), m³ s⁻²; for the outer planets, and Mars,
// those of the planet with its moons, which move with it at this scale.
constexpr long double SunGMDe440 = 1.32712440041279419e20L;
constexpr long double MoonGM = 4.902800118e12L;

struct TPlanet {
  const char* Name;
  const char* EnglishName;
  TColor Color;
  long double GM;
  double Radius;  // display radius, m
  int Series;     // eraPlan94's number; 0 for the Earth, which comes from eraEpv00
};

const TPlanet Planets[] = {
    {"Меркурий", "Mercury", PackColor(170, 160, 150), 2.2031868551e13L, 1.2e10, 1},
    {"Венера", "Venus", PackColor(240, 210, 150), 3.24858592e14L, 1.6e10, 2},
    {"Земля", "Earth", PackColor(70, 130, 255), 3.98600435507e14L, 1.6e8, 0},
    {"Марс", "Mars", PackColor(230, 90, 50), 4.2828375816e13L, 1.3e10, 4},
    {"Юпитер", "Jupiter", PackColor(220, 170, 120), 1.267127641e17L, 3.5e10, 5},
    {"Сатурн", "Saturn", PackColor(235, 205, 140), 3.79405848418e16L, 3.2e10, 6},
    {"Уран", "Uranus", PackColor(150, 220, 230), 5.7945564e15L, 2.5e10, 7},
    {"Нептун", "Neptune", PackColor(80, 110, 240), 6.83652710058e15L, 2.5e10, 8},
};

// ERFA's place and velocity (au, au/d, equatorial) in metres and metres a second, ecliptic.
TStateVector FromErfa(double pv[2][3]) {
  EquatorialToEcliptic(pv[0]);
  EquatorialToEcliptic(pv[1]);
  const long double speed = AstronomicalUnit / Day;
  return {{pv[0][0] * AstronomicalUnit, pv[0][1] * AstronomicalUnit, pv[0][2] * AstronomicalUnit},
          {pv[1][0] * speed, pv[1][1] * speed, pv[1][2] * speed}};
}

TVector3 Sum(const TVector3& a, const TVector3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }

}  // namespace

std::optional<TJulianDate> JulianDate(int year, int month, int day, int hour, int minute) {
  if (year < 1000 || year > 3000 || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  double start = 0, days = 0;
  if (eraCal2jd(year, month, day, &start, &days) != 0) return std::nullopt;  // 31 February included
  return TJulianDate{start + days, (hour * 60 + minute) / 1440.0};
}

void EquatorialToEcliptic(double p[3]) {
  const double obliquity = eraObl06(ERFA_DJ00, 0);
  const double c = std::cos(obliquity), s = std::sin(obliquity);
  const double y = c * p[1] + s * p[2], z = -s * p[1] + c * p[2];
  p[1] = y;
  p[2] = z;
}

namespace {

// The first and the last of SolarSystemNames.
const char* SunName(TNameLanguage language) { return InLanguage(language, "Солнце", "Sun"); }
const char* MoonName(TNameLanguage language) { return InLanguage(language, "Луна", "Moon"); }

}  // namespace

std::vector<std::string> SolarSystemNames(TNameLanguage language) {
  std::vector<std::string> names = {SunName(language)};
  for (const TPlanet& planet : Planets) names.emplace_back(InLanguage(language, planet.Name, planet.EnglishName));
  names.emplace_back(MoonName(language));
  return names;
}

InitialData SolarSystem(const TJulianDate& date, TNameLanguage language) {
  std::vector<TPlacedBody> placed = {
      PlacedBody(SunName(language), PackColor(255, 220, 80), SunGMDe440 / GravitationalConstant, 3.5e10)};
  TStateVector earth;
  for (const TPlanet& planet : Planets) {
    double pv[2][3];
    if (planet.Series == 0) {
      double barycentric[2][3];
      eraEpv00(date.Day, date.Fraction, pv, barycentric);  // a status of 1 only says the date is far from 2000
    } else if (eraPlan94(date.Day, date.Fraction, planet.Series, pv) == 2) {
      throw std::runtime_error(std::string("the series of ") + planet.Name + " do not converge on this date");
    }
    const TStateVector state = FromErfa(pv);
    if (planet.Series == 0) earth = state;
    placed.push_back(PlacedBody(InLanguage(language, planet.Name, planet.EnglishName), planet.Color,
                                planet.GM / GravitationalConstant, planet.Radius, state.Position, state.Velocity));
  }
  double pv[2][3];
  eraMoon98(date.Day, date.Fraction, pv);
  const TStateVector moon = FromErfa(pv);
  placed.push_back(PlacedBody(MoonName(language), PackColor(200, 200, 200), MoonGM / GravitationalConstant, 4.4e7,
                              Sum(earth.Position, moon.Position), Sum(earth.Velocity, moon.Velocity)));
  InitialData data;
  data.Bodies = Centred(std::move(placed));
  data.Observer = ObserverShowing(data.Bodies, 50, DesignedViewAspect);  // the plane at a slant, as the example
  return data;
}

}  // namespace sferion
