// Plot samples as a table, in the conventions of the runner's trajectory table: SI units, a
// header row, numbers in the shortest text that reads back to the same value.
#pragma once

#include <string>

#include "model/series.h"

namespace sferion {

inline constexpr const char* SeriesCsvHeader = "step,time_s,energy_error,momentum_change,centre_drift_m,distance_m\n";

// One row, with its line end.
std::string SeriesCsvRow(const TSample& sample);

// The header and every sample. A pair's name ("Земля – Луна") is written into the header of
// the distance column, so that the table says whose distance it holds.
std::string SeriesCsv(const std::vector<TSample>& samples, const std::string& pair = {});

// A field as CSV (RFC 4180) writes it: its control characters, line ends included, written
// out as \xNN (EscapeControls), then quoted, with its quotes doubled, where it holds a comma
// or a quote. A field that needs neither stays as it is.
std::string CsvField(const std::string& text);

}  // namespace sferion
