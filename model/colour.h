// The packing of a TColor, 0x00BBGGRR: red in the low byte, then green, then blue. The high
// byte is carried but never drawn.
#pragma once

#include "model/bodies.h"

namespace sferion {

constexpr TColor PackColor(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
constexpr int RedOf(TColor color) { return color & 0xFF; }
constexpr int GreenOf(TColor color) { return (color >> 8) & 0xFF; }
constexpr int BlueOf(TColor color) { return (color >> 16) & 0xFF; }

}  // namespace sferion
