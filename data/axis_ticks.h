// Round ticks for the plots' axes: steps of 1, 2 or 5 times a power of ten, and labels with
// just the digits that tell them apart, so that every label is short and reads at a glance.
#pragma once

#include <string>
#include <vector>

#include "data/readable_number.h"

namespace sferion {

struct TAxisTicks {
  double Low = 0;
  double High = 1;
  double Step = 0.2;
  int Digits = 1;  // significant digits a label needs ("%.*g")
};

// An axis from `low` to at least `high` in at most `most` round steps, its ends on whole
// steps. An empty or invalid span gives 0 to 1.
TAxisTicks RoundTicks(double low, double high, int most);

// The ticks' values, from Low to High, each a whole number of steps (so that zero is 0).
std::vector<double> TickValues(const TAxisTicks& ticks);

// A tick's label: its true value at any magnitude, to the ticks' digits, as "%g" writes it
// ("0", "2.5", "40", "1.5e-19", "3e+12"), in the style of the interface's numbers.
std::string TickLabel(double value, int digits, const TNumberStyle& numbers);

// The powers of ten a logarithmic axis shows: from the one at or below `low` to the one at
// or above `high`, at least one decade apart, and labelled every `Every`th so that at most
// `most` labels show.
struct TDecades {
  int First = -16;
  int Last = 0;
  int Every = 4;
};
TDecades DecadeTicks(double low, double high, int most);

}  // namespace sferion
