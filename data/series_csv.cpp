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

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string SeriesCsv(const std::vector<TSample>& samples, const std::string& pair) {
  std::string text = SeriesCsvHeader;
  if (!pair.empty()) {
    text.pop_back();  // the line end
    const std::string distance = "distance_m";
    text.replace(text.size() - distance.size(), distance.size(), CsvField(distance + " (" + pair + ")"));
    text += '\n';
  }
  for (const TSample& sample : samples) text += SeriesCsvRow(sample);
  return text;
}

}  // namespace sferion
