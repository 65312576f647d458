// The packing of a TColor, 0x00BBGGRR: red in the low byte, then green, then blue. The high
// byte is carried but never drawn.
#pragma once

#include "model/bodies.h"

namespace sferion {

constexpr TColor PackColor(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
constexpr int RedOf(TColor color) { return color & 0xFF; }
constexpr int GreenOf(TColor color) { return (color >> 8) & 0xFF; }
constexpr int BlueOf(TColor color) { return (color >> 16) & 0xFF; }

// The brightness a person sees, 0 to 1: the Rec. 709 weights over the channels as stored.
constexpr double LumaOf(TColor color) {
  return (0.2126 * RedOf(color) + 0.7152 * GreenOf(color) + 0.0722 * BlueOf(color)) / 255;
}
// Below this a body's colour is hard to make out on the view's black: pure blue (0.07) and
// dark red (0.11) are, a mid grey (0.5) and pure red (0.21) are not.
inline constexpr double DarkOnBlackBelow = 0.15;
constexpr bool DarkOnBlack(TColor color) { return LumaOf(color) < DarkOnBlackBelow; }

}  // namespace sferion
