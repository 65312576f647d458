#include "data/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace sferion {

TAxisTicks RoundTicks(double low, double high, int most) {
  if (!std::isfinite(low) || !std::isfinite(high) || high <= low || most < 1) return {};
  const double rough = (high - low) / most;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = 10 * power;
  for (const double mantissa : {1.0, 2.0, 5.0})
    if (mantissa * power >= rough * (1 - 1e-12)) {
      step = mantissa * power;
      break;
    }
  TAxisTicks ticks;
  ticks.Step = step;
  ticks.Low = std::floor(low / step + 1e-9) * step;
  ticks.High = std::ceil(high / step - 1e-9) * step;
  // Enough digits to write the largest label to the step's place, and below 100000 enough
  // for "%g" to write it without an exponent ("40", not "4e+01").
  const double largest = std::max(std::fabs(ticks.Low), std::fabs(ticks.High));
  const int lead = static_cast<int>(std::floor(std::log10(largest) + 1e-9));
  const int last = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  ticks.Digits = std::max(1, lead - last + 1);
  if (lead >= 0 && lead < 5) ticks.Digits = std::max(ticks.Digits, lead + 1);
  return ticks;
}

std::vector<double> TickValues(const TAxisTicks& ticks) {
  std::vector<double> values;
  if (!(ticks.Step > 0) || !(ticks.High >= ticks.Low)) return values;
  const double first = std::round(ticks.Low / ticks.Step), last = std::round(ticks.High / ticks.Step);
  for (double n = first; n <= last && values.size() < 1000; ++n) values.push_back(n * ticks.Step);
  return values;
}

std::string TickLabel(double value, int digits, const TNumberStyle& numbers) {
  return ReadableNumber(value == 0 ? 0.0 : value, 'g', std::clamp(digits, 1, 17), numbers);
}

TDecades DecadeTicks(double low, double high, int most) {
  if (!(low > 0) || !(high >= low) || !std::isfinite(high) || most < 2) return {};
  const int first = static_cast<int>(std::floor(std::log10(low)));
  const int last = std::max(first + 1, static_cast<int>(std::ceil(std::log10(high))));
  // Labelled decades are multiples of Every, so that the labels stay put as the range grows;
  // the axis ends on labelled decades.
  auto below = [](int decade, int every) { return decade - ((decade % every) + every) % every; };
  TDecades decades;
  for (decades.Every = 1;; ++decades.Every) {
    decades.First = below(first, decades.Every);
    decades.Last = -below(-last, decades.Every);
    if ((decades.Last - decades.First) / decades.Every + 1 <= most) return decades;
  }
}

}  // namespace sferion
