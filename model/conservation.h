// Quantities a gravitating system keeps, to judge how well a run kept them.
#pragma once

#include "model/bodies.h"

namespace sferion {

struct Conservation {
  long double Kinetic = 0;           // J
  long double Potential = 0;         // J
  long double Momentum[3] = {};      // kg m/s
  long double CentreOfMass[3] = {};  // m; not-a-number when the total mass is zero
  long double Total() const { return Kinetic + Potential; }
};

Conservation Measure(const TAstrels& bodies);

}  // namespace sferion
