/*
 * Puts the floating-point state in a known form: flags cleared, traps off, round to nearest, x87
 * at 64-bit precision with every exception masked.
 */
#include "model/fp_environment.h"

#include <fpu_control.h>

#include <cfenv>

namespace sferion {

void SetFloatingPointEnvironment() {
  std::feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
  fpu_control_t control;
  _FPU_GETCW(control);
  control = (control & ~_FPU_EXTENDED) | _FPU_EXTENDED;  // precision control: 64-bit significand
  control |= _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
  _FPU_SETCW(control);
}

}  // namespace sferion
