/*
 * Writes a series of plot samples as CSV text. SeriesCsv starts from the fixed header, may rename
 * its last column after a pair, then appends one SeriesCsvRow per sample; the numbers are
 * to_chars' shortest round-trip form, and CsvField escapes and quotes a text field.
 */
#include "data/series_csv.h"

#include <charconv>
#include <cmath>

#include "data/plain_text.h"

namespace sferion {

namespace {

std::string Shortest(double value) {
  if (std::isnan(value)) return "nan";  // whatever its sign bit
  char buffer[32];
  // 32 bytes hold the longest shortest form of a double, 24 characters as in
  // -2.2250738585072014e-308, so the result ends inside the buffer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string SeriesCsvRow(const TSample& sample) {
  return std::to_string(sample.Step) + ',' + Shortest(sample.Time) + ',' + Shortest(sample.EnergyError) + ',' +
         Shortest(sample.MomentumChange) + ',' + Shortest(sample.CentreDrift) + ',' + Shortest(sample.Distance) + '\n';
}

std::string CsvField(const std::string& text) {
  // Line ends are escaped with the other controls, so that a record stays one line.
  const std::string shown = EscapeControls(text);
  if (shown.find_first_of(",\"\r\n") == std::string::npos) return shown;
  std::string quoted = "\"";
  for (char c : shown) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string SeriesCsv(const std::vector<TSample>& samples, const std::string& pair) {
  std::string text = SeriesCsvHeader;
  if (!pair.empty()) {
    text.pop_back();  // the line end
    const std::string distance = "distance_m";
    // Relies on the header ending in distance_m; a pair "A, B" makes the last name the quoted
    // field "distance_m (A, B)".
    text.replace(text.size() - distance.size(), distance.size(), CsvField(distance + " (" + pair + ")"));
    text += '\n';
  }
  for (const TSample& sample : samples) text += SeriesCsvRow(sample);
  return text;
}

}  // namespace sferion
