#include "load_save.h"


InitialData LoadInitialData(const std::string& path) {
  InitialData data = ReadInitialData(path);
  if (data.Bodies.size() > MaxBodies)
    throw InOutError("The file holds " + std::to_string(data.Bodies.size()) + " bodies; at most " +
                     std::to_string(MaxBodies) + " can be loaded");
  return data;
}

void SaveInitialData(const std::string& path, const TObserver& observer, const std::vector<RowTexts>& rows,
                     const std::vector<TColor>& colors, std::string_view separator) {
  std::size_t next = 0;
  WriteInitialData(path, observer, [&](TAstrel& body) {
    if (next == rows.size()) return false;
    body = BodyFromRow(rows[next], next < colors.size() ? colors[next] : 0, separator, next);
    ++next;
    return true;
  });
}
