#pragma once

namespace sferion {

// Every IEEE exception masked, x87 intermediates at full 64-bit significand, round to
// nearest. A division by zero or an overflow then yields an infinity or a not-a-number
// that is carried along silently. Called once at program start and after error handling.
void SetFloatingPointEnvironment();

}  // namespace sferion
