// The texts of a picked body's details, in units a reader takes in at a glance (au, km, km/s,
// days, years), each with its value in SI units for a tooltip. The words come from the
// caller, in the language of the interface; Russian by default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/readable_number.h"
#include "model/body_details.h"

namespace sferion {

struct TDetailsWords {
  std::string Mass = "Масса";
  std::string Radius = "Радиус";
  std::string Position = "Положение x, y, z";
  std::string Speed = "Скорость";
  std::string Primary = "Главное тело";
  std::string FromPrimary = "Расстояние до него";
  std::string SpeedFromPrimary = "Скорость относительно него";
  std::string Orbit = "Орбита";
  std::string SemiMajorAxis = "Большая полуось a";
  std::string Eccentricity = "Эксцентриситет e";
  std::string Inclination = "Наклонение i";
  std::string Period = "Период";
  std::string Nearest = "Ближайшее тело";
  std::string NotClosed = "не замкнута";
  std::string Unbound = "%1 (не связано с ним)";  // the primary's name
  std::string NearestAt = "%1, %2";               // the name, the distance
  std::string None = "нет";
  std::string Kilogram = "кг", EarthMass = "M⊕", SunMass = "M☉";
  std::string Metre = "м", Kilometre = "км", AstronomicalUnit = "а.е.";
  std::string MetrePerSecond = "м/с", KilometrePerSecond = "км/с";
  // The units of time after a number, in the forms it chooses from (WordAfterNumber).
  std::string Second = "с", Hour = "ч", Day = "сут", Year = "год|года|лет";
};

// One line of the details: what it is, the value as shown and the same in SI units.
struct TDetailsRow {
  std::string Title;
  std::string Value;
  std::string Exact;
  bool operator==(const TDetailsRow&) const = default;
};

// How a value in its unit is written: with four significant digits, in fixed form up to a
// million of the unit (no decimals from 1000 on), in exponent form from there, where fixed
// digits would run out of the window (1e30 m is 6.685e+18 au). Decimals counts the digits
// after the point either way; zero, or a size that is not a number, is fixed with none.
struct TFigureForm {
  bool Exponent = false;
  int Decimals = 0;
  bool operator==(const TFigureForm&) const = default;
};
inline constexpr double LargestFixed = 1e6;
TFigureForm FigureFormFor(double size);

// Four significant digits in au from a hundredth of an au on, in km below; "—" for what is
// not a number.
std::string FormatLength(long double metres, const TNumberStyle& numbers, const TDetailsWords& words = {});
// In km/s from 1 km/s on, in m/s below.
std::string FormatSpeed(long double metresPerSecond, const TNumberStyle& numbers, const TDetailsWords& words = {});
// In hours below a day, in days below a thousand days, in years (of 365.25 days) beyond.
std::string FormatPeriod(long double seconds, const TNumberStyle& numbers, const TDetailsWords& words = {});
// In solar masses from a hundredth of one on, in Earth masses from a ten-thousandth of one
// on, in kg below.
std::string FormatMass(long double kilograms, const TNumberStyle& numbers, const TDetailsWords& words = {});

// The rows in the order the window shows them: mass, radius, position and speed in the
// view's frame, the primary with the distance and speed from it and the orbit about it
// (a, e, i, period, or that it is not closed), and the nearest body.
std::vector<TDetailsRow> DetailsRows(const TBodyDetails& details, const std::vector<std::string>& names,
                                     const TNumberStyle& numbers, const TDetailsWords& words = {});

}  // namespace sferion
