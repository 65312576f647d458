// Writes the example initial-data files from published constants.
//
// Masses, distances and speeds are physical; a body's radius enters no physics (it only
// sizes the sphere and the view), so where true radii would be far below a pixel at the
// scale of the whole system, the examples give display radii and say so in their notes.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "data/initial_data_file.h"
#include "model/advance_bodies.h"
#include "model/angles.h"
#include "model/body_name.h"
#include "model/colour.h"

using namespace sferion;

namespace {

constexpr double G = 6.67e-11;
constexpr double SolarMass = 1.989e30;         // kg
constexpr double AstronomicalUnit = 1.496e11;  // m

struct Vector {
  double x = 0, y = 0, z = 0;
};

TAstrel Body(const char* name, TColor color, double mass, double radius, Vector p, Vector v) {
  TAstrel body;
  body.Color = color;
  body.Name = EncodeName(name);
  body.M = static_cast<float>(mass);
  body.R = static_cast<float>(radius);
  body.P = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
  body.V = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
  return body;
}

// A body on a circular orbit of radius a about a centre of mass `central`, at angle `degrees`.
TAstrel Orbiting(const char* name, TColor color, double mass, double radius, double central, double a, double degrees,
                 Vector centre = {}, Vector centreVelocity = {}) {
  const double angle = Radians(degrees);
  const double speed = std::sqrt(G * (central + mass) / a);
  return Body(
      name, color, mass, radius, {centre.x + a * std::cos(angle), centre.y + a * std::sin(angle), centre.z},
      {centreVelocity.x - speed * std::sin(angle), centreVelocity.y + speed * std::cos(angle), centreVelocity.z});
}

// Gives the first body the velocity that puts the whole set's centre of mass at rest.
void BalanceMomentum(TAstrels& bodies) {
  Vector momentum;
  for (std::size_t k = 1; k < bodies.size(); ++k) {
    momentum.x += double(bodies[k].M) * bodies[k].V.X;
    momentum.y += double(bodies[k].M) * bodies[k].V.Y;
    momentum.z += double(bodies[k].M) * bodies[k].V.Z;
  }
  // 0 − p/m rather than −p/m: no negative zeros in the files.
  bodies[0].V = {static_cast<float>(0.0 - momentum.x / bodies[0].M), static_cast<float>(0.0 - momentum.y / bodies[0].M),
                 static_cast<float>(0.0 - momentum.z / bodies[0].M)};
}

// The Sun, the eight planets at their mean longitudes of J2000 on circular orbits of their
// semi-major axes, and the Moon about the Earth. Display radii: about one to two pixels
// each when the whole system fills the default window, but for the Earth and the Moon. The
// Moon's orbit is 40 times smaller than such a radius, so the two are drawn 25 times their
// true size instead, and the Moon goes round beside the Earth when the view follows it.
// From afar they are then below a pixel, and the view's least body size shows them.
InitialData SolarSystem() {
  struct Planet {
    const char* name;
    TColor color;
    double mass, radius, a, longitude;
  };
  const Planet planets[] = {
      {"Меркурий", PackColor(170, 160, 150), 3.3011e23, 1.2e10, 5.7909e10, 252.25084},
      {"Венера", PackColor(240, 210, 150), 4.8675e24, 1.6e10, 1.08209e11, 181.97973},
      {"Земля", PackColor(70, 130, 255), 5.9722e24, 1.6e8, 1.49598e11, 100.46435},
      {"Марс", PackColor(230, 90, 50), 6.4171e23, 1.3e10, 2.27939e11, 355.45332},
      {"Юпитер", PackColor(220, 170, 120), 1.89819e27, 3.5e10, 7.78479e11, 34.40438},
      {"Сатурн", PackColor(235, 205, 140), 5.6834e26, 3.2e10, 1.432041e12, 49.94432},
      {"Уран", PackColor(150, 220, 230), 8.6813e25, 2.5e10, 2.867043e12, 313.23218},
      {"Нептун", PackColor(80, 110, 240), 1.02413e26, 2.5e10, 4.514953e12, 304.88003},
  };
  InitialData data;
  data.Bodies.push_back(Body("Солнце", PackColor(255, 220, 80), SolarMass, 3.5e10, {}, {}));
  for (const Planet& p : planets)
    data.Bodies.push_back(Orbiting(p.name, p.color, p.mass, p.radius, SolarMass, p.a, p.longitude));
  const TAstrel& earth = data.Bodies[3];
  data.Bodies.push_back(Orbiting("Луна", PackColor(200, 200, 200), 7.342e22, 4.4e7, earth.M, 3.844e8, 0,
                                 {earth.P.X, earth.P.Y, earth.P.Z}, {earth.V.X, earth.V.Y, earth.V.Z}));
  BalanceMomentum(data.Bodies);
  data.Observer = {0, 0, 1.2e13f, 30, 50, 0};  // the plane seen at a slant
  return data;
}

// True radii and distances; the Moon about the Earth, the pair's centre of mass at rest.
InitialData EarthMoon() {
  InitialData data;
  data.Bodies.push_back(Body("Земля", PackColor(70, 130, 255), 5.9722e24, 6.371e6, {}, {}));
  data.Bodies.push_back(Orbiting("Луна", PackColor(200, 200, 200), 7.342e22, 1.7374e6, 5.9722e24, 3.844e8, 90));
  BalanceMomentum(data.Bodies);
  data.Observer = {0, 0, 1.6e9f, 30, 0, 0};
  return data;
}

// Two Sun-like stars 0.13 AU apart on circular orbits about their centre of mass.
InitialData BinaryStar() {
  const double m1 = 1.2 * SolarMass, m2 = 0.8 * SolarMass, separation = 2e10;
  const double total = m1 + m2;
  const double speed = std::sqrt(G * total / separation);  // relative speed
  InitialData data;
  data.Bodies.push_back(Body("Звезда А", PackColor(255, 240, 200), m1, 8.3e8, {-separation * m2 / total, 0, 0},
                             {0, -speed * m2 / total, 0}));
  data.Bodies.push_back(Body("Звезда Б", PackColor(255, 150, 80), m2, 6.5e8, {separation * m1 / total, 0, 0},
                             {0, speed * m1 / total, 0}));
  data.Observer = {0, 0, 1e11f, 30, 0, 0};
  return data;
}

// Three equal stars on the figure-eight orbit of Chenciner and Montgomery, scaled to one
// solar mass each and a length unit of 0.1 AU. Display radii.
InitialData FigureEight() {
  const double length = 0.1 * AstronomicalUnit;
  const double speedUnit = std::sqrt(G * SolarMass / length);
  const Vector x1{0.97000436, -0.24308753}, v3{-0.93240737, -0.86473146};
  auto at = [&](Vector u) { return Vector{u.x * length, u.y * length, 0}; };
  auto moving = [&](Vector u) { return Vector{u.x * speedUnit, u.y * speedUnit, 0}; };
  InitialData data;
  data.Bodies.push_back(Body("Первая", PackColor(255, 90, 90), SolarMass, 6e8, at(x1), moving({-v3.x / 2, -v3.y / 2})));
  data.Bodies.push_back(
      Body("Вторая", PackColor(90, 255, 120), SolarMass, 6e8, at({-x1.x, -x1.y}), moving({-v3.x / 2, -v3.y / 2})));
  data.Bodies.push_back(Body("Третья", PackColor(100, 150, 255), SolarMass, 6e8, {}, moving(v3)));
  data.Observer = {0, 0, 6e10f, 30, 0, 0};
  return data;
}

// 254 stars of 0.1 to 2 solar masses in a sphere of 2e11 m, with random velocities scaled
// so that the kinetic energy is half the binding energy. Display radii.
InitialData Cluster() {
  std::mt19937 engine(20261217);
  auto uniform = [&](double low, double high) { return low + (high - low) * (engine() / 4294967296.0); };
  const double radius = 2e11;
  InitialData data;
  for (int k = 1; k <= 254; ++k) {
    Vector p;
    do {
      p = {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
    } while (p.x * p.x + p.y * p.y + p.z * p.z > 1);
    Vector v{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
    const TColor color = PackColor(static_cast<int>(uniform(150, 256)), static_cast<int>(uniform(150, 256)),
                                   static_cast<int>(uniform(150, 256)));
    const std::string name = "Звезда " + std::to_string(k);
    data.Bodies.push_back(
        Body(name.c_str(), color, uniform(0.1, 2) * SolarMass, 4e9, {p.x * radius, p.y * radius, p.z * radius}, v));
  }
  double kinetic = 0, potential = 0;
  for (std::size_t i = 0; i < data.Bodies.size(); ++i) {
    const TAstrel& a = data.Bodies[i];
    kinetic += 0.5 * a.M * (double(a.V.X) * a.V.X + double(a.V.Y) * a.V.Y + double(a.V.Z) * a.V.Z);
    for (std::size_t j = i + 1; j < data.Bodies.size(); ++j) {
      const TAstrel& b = data.Bodies[j];
      const double dx = double(a.P.X) - b.P.X, dy = double(a.P.Y) - b.P.Y, dz = double(a.P.Z) - b.P.Z;
      potential -= G * a.M * b.M / std::sqrt(dx * dx + dy * dy + dz * dz);
    }
  }
  const double scale = std::sqrt(-potential / 2 / kinetic);
  for (TAstrel& body : data.Bodies)
    body.V = {float(body.V.X * scale), float(body.V.Y * scale), float(body.V.Z * scale)};
  BalanceMomentum(data.Bodies);
  data.Observer = {0, 0, 8e11f, 30, 0, 0};
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-examples FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const struct {
    const char* file;
    InitialData (*make)();
  } examples[] = {
      {"solar-system.nb", SolarSystem}, {"earth-moon.nb", EarthMoon}, {"binary-star.nb", BinaryStar},
      {"figure-eight.nb", FigureEight}, {"cluster-254.nb", Cluster},
  };
  try {
    for (const auto& example : examples) {
      const InitialData data = example.make();
      WriteInitialData(folder + "/" + example.file, data.Observer, data.Bodies);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-examples: %s\n", error.what());
    return 1;
  }
  return 0;
}
