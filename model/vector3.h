// Three components in extended precision: a relative place or velocity of an orbit, an
// acceleration of the extended state.
#pragma once

namespace sferion {

struct TVector3 {
  long double X = 0;
  long double Y = 0;
  long double Z = 0;
};

}  // namespace sferion
