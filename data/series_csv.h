// Plot samples as a table, in the conventions of the runner's trajectory table: SI units, a
// header row, numbers in the shortest text that reads back to the same value.
#pragma once

#include <string>

#include "model/series.h"

namespace sferion {

inline constexpr const char* SeriesCsvHeader = "step,time_s,energy_error,momentum_change,centre_drift_m,distance_m\n";

// One row, with its line end.
std::string SeriesCsvRow(const TSample& sample);

// The header and every sample.
std::string SeriesCsv(const std::vector<TSample>& samples);

}  // namespace sferion
