#include "data/series_csv.h"

#include <charconv>
#include <cmath>

namespace sferion {

namespace {

std::string Shortest(double value) {
  if (std::isnan(value)) return "nan";  // whatever its sign bit
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string SeriesCsvRow(const TSample& sample) {
  return std::to_string(sample.Step) + ',' + Shortest(sample.Time) + ',' + Shortest(sample.EnergyError) + ',' +
         Shortest(sample.MomentumChange) + ',' + Shortest(sample.CentreDrift) + ',' + Shortest(sample.Distance) + '\n';
}

std::string SeriesCsv(const std::vector<TSample>& samples) {
  std::string text = SeriesCsvHeader;
  for (const TSample& sample : samples) text += SeriesCsvRow(sample);
  return text;
}

}  // namespace sferion
