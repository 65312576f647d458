// One predictor-corrector step of Newtonian gravity over the whole body set.
#pragma once

#include "model/bodies.h"

namespace sferion {

// G = 6.67e-11 m³ kg⁻¹ s⁻² as the nearest 80-bit extended value.
inline constexpr long double GravitationalConstant = 6.67e-11L;

// The time step of slider position `slider` (1 to 100): 6 s a position, converted to
// single precision, which is exact over the slider's range.
constexpr float StepLength(int slider) { return static_cast<float>(6 * slider); }

}  // namespace sferion

// Advances every body's P and V in place by dt seconds. The arithmetic runs in 80-bit
// extended precision and rounds to single precision exactly where a value is stored,
// so the result is the same to the last bit on every run and every machine of the kind.
void AdvanceBodies(TAstrels& bodies, float dt);
