// The records every part of the program shares: a body, its colour and name, and the observer.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// 0x00BBGGRR: red in the low byte; the high byte is carried but never drawn.
using TColor = std::int32_t;

struct T3DPoint {
  float X = 0;
  float Y = 0;
  float Z = 0;
};

// A name as the file stores it: a length byte (0..15) and up to 15 single-byte characters
// in Windows-1251. Bytes past the length carry no meaning.
struct TShortName {
  std::uint8_t Length = 0;
  char Chars[15] = {};
};

// One body. The layout is also the 52-byte record of the initial-data file, byte for byte.
struct TAstrel {
  TColor Color = 0;
  TShortName Name;
  float M = 0;  // kg; the only property that enters the motion
  float R = 0;  // m; sizes the drawn sphere and the view volume, no collisions
  T3DPoint P;   // m
  T3DPoint V;   // m/s
};

static_assert(std::endian::native == std::endian::little, "the record layout is little-endian");
static_assert(sizeof(T3DPoint) == 12);
static_assert(sizeof(TShortName) == 16);
static_assert(sizeof(TAstrel) == 52);
static_assert(offsetof(TAstrel, Color) == 0);
static_assert(offsetof(TAstrel, Name) == 4);
static_assert(offsetof(TAstrel, M) == 20);
static_assert(offsetof(TAstrel, R) == 24);
static_assert(offsetof(TAstrel, P) == 28);
static_assert(offsetof(TAstrel, V) == 40);

namespace sferion {

// The largest body set the program handles; the body table stops adding rows there.
inline constexpr std::size_t MaxBodies = 254;

}  // namespace sferion

using TAstrels = std::vector<TAstrel>;

namespace sferion {

// Whether a body's place and speed are all numbers: after two bodies meet they are not.
inline bool AllFinite(const TAstrel& body) {
  return std::isfinite(body.P.X) && std::isfinite(body.P.Y) && std::isfinite(body.P.Z) && std::isfinite(body.V.X) &&
         std::isfinite(body.V.Y) && std::isfinite(body.V.Z);
}

}  // namespace sferion

// Where the observer stands and looks from. Angles in degrees, position in metres.
struct TObserver {
  float X = 0;
  float Y = 0;
  float Z = 0;
  float Q = 30;  // θ, vertical field of view
  float V = 0;   // α, rotation of the scene about the x axis
  float W = 0;   // β, rotation of the scene about the y axis
};
