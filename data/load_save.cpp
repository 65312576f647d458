#include "data/load_save.h"

#include <sys/stat.h>

namespace sferion {

namespace {

// Thrown from inside the reader, which stops there: a file is never read past the record
// that makes it too large, however long it is (a device that never ends included).
struct TooManyBodies {};

InOutError TooManyBodiesError(const std::string& path) {
  struct stat info;
  const std::string count = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
                                ? std::to_string(info.st_size / RecordSize - 1)
                                : "more than " + std::to_string(MaxBodies);
  return InOutError("The file holds " + count + " bodies; at most " + std::to_string(MaxBodies) + " can be loaded");
}

}  // namespace

InitialData LoadInitialData(const std::string& path, std::chrono::milliseconds limit, AtLimit atLimit,
                            std::stop_token stop) {
  InitialData data;
  bool ended;
  try {
    ended = ReadInitialData(
        path, [&](const TObserver& observer) { data.Observer = observer; },
        [&](const TAstrel& body) {
          if (data.Bodies.size() == MaxBodies) throw TooManyBodies{};
          data.Bodies.push_back(body);
        },
        limit, stop);
  } catch (const TooManyBodies&) {
    throw TooManyBodiesError(path);
  }
  if (!ended && (atLimit == AtLimit::GiveUp || stop.stop_requested())) throw CutShortError(limit);
  return data;
}

void SaveInitialData(const std::string& path, const TObserver& observer, const std::vector<TableRow>& rows,
                     const std::vector<TColor>& colors, std::string_view separator) {
  WriteInitialData(path, observer, BodiesFromRows(rows, colors, separator));
}

}  // namespace sferion
