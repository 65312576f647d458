// Moving a situation between an initial-data file and the body table.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "data/body_table.h"
#include "data/initial_data_file.h"

namespace sferion {

// What a load makes of a pipe or a device that has not ended by its limit.
enum class AtLimit {
  TakeWhatCame,  // what came by then is the file: the writer has had its time (the runner)
  GiveUp,        // CutShortError: nothing of a file that may not be whole is used (the window)
};

// The whole file, read before anything is handed on, so that a failure half way changes
// nothing. A file of more bodies than the program takes is refused (InOutError) as soon as
// the first record too many arrives; nothing after it is read. A pipe or a device is read
// for `limit` at most, as ReadInitialData says, and what came by then is taken or given up
// as `atLimit` says; a load stopped through `stop` is given up (CutShortError) either way.
InitialData LoadInitialData(const std::string& path, std::chrono::milliseconds limit = LoadLimit,
                            AtLimit atLimit = AtLimit::TakeWhatCame, std::stop_token stop = {});

// Writes the observer and the rows, each with its colour, as OK would commit them. The
// previous file is kept on any failure, a cell that does not parse (BadCellError) among them.
void SaveInitialData(const std::string& path, const TObserver& observer, const std::vector<TableRow>& rows,
                     const std::vector<TColor>& colors, std::string_view separator);

}  // namespace sferion
