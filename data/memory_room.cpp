/*
 * Estimates how many more bytes the process can take, from three sources read at each call. The
 * first is MemAvailable from /proc/meminfo. The second is each cgroup v2 level's memory.max less
 * its memory.current. The third is the RLIMIT_AS and RLIMIT_DATA soft limits less VmSize and
 * VmData. Every source can only lower a result through KeepLeast, so a source that cannot be read
 * leaves the result as it was, and an empty optional means that no source gave a figure.
 */
#include "data/memory_room.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sferion {

namespace {

// A file that cannot be opened gives an empty string, which Number and ProcKilobytes both reject.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Trailing newlines and spaces are dropped. Any other text fails, so memory.max holding "max" (no
// limit) skips that level.
std::optional<std::uint64_t> Number(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  while (end > text.data() && (end[-1] == '\n' || end[-1] == ' ')) --end;
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end || end == text.data()) return std::nullopt;
  return value;
}

void KeepLeast(std::optional<std::uint64_t>& least, std::uint64_t value) {
  least = least ? std::min(*least, value) : value;
}

// Each control group from the root down to the process's own may hold it to a limit
// (cgroup v2; the root has none).
void ControlGroupRoom(std::optional<std::uint64_t>& room) {
  const std::string groups = FileText("/proc/self/cgroup");
  const std::size_t line = groups.find("0::");
  if (line == std::string::npos) return;
  // The "0::" line holds the v2 path. "0::/user.slice/app" visits /sys/fs/cgroup/user.slice, then
  // .../user.slice/app; the root itself is never read.
  const std::filesystem::path path = groups.substr(line + 3, groups.find('\n', line) - line - 3);
  std::filesystem::path group = "/sys/fs/cgroup";
  for (const std::filesystem::path& part : path.relative_path()) {
    group /= part;
    const std::optional<std::uint64_t> limit = Number(FileText(group / "memory.max"));
    const std::optional<std::uint64_t> used = Number(FileText(group / "memory.current"));
    // Use at or above the limit counts as no room, not as a wrapped-around value.
    if (limit && used) KeepLeast(room, *limit > *used ? *limit - *used : 0);
  }
}

void LimitRoom(std::optional<std::uint64_t>& room, int resource, std::optional<std::uint64_t> used) {
  rlimit limit{};
  // Only the soft limit counts; when none is set, room is left unchanged.
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  const std::uint64_t bound = limit.rlim_cur;
  // A missing status line counts the whole limit as room.
  const std::uint64_t now = used.value_or(0);
  KeepLeast(room, bound > now ? bound - now : 0);
}

}  // namespace

std::optional<std::uint64_t> ProcKilobytes(const std::string& text, const std::string& name) {
  const std::string key = name + ":";
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (text.compare(at, key.size(), key) == 0) {
      // Spaces and tabs after the colon are skipped, and from_chars stops before " kB", so
      // "MemAvailable:   2048 kB" gives 2048 × 1024 = 2097152. The colon in the key keeps
      // "VmSizeX:" from matching "VmSize".
      const char* digits = text.data() + std::min(text.find_first_not_of(" \t", at + key.size()), end);
      std::uint64_t value = 0;
      const auto result = std::from_chars(digits, text.data() + end, value);
      if (result.ec != std::errc()) return std::nullopt;
      return value * 1024;
    }
    // On the last line find returns npos, so end is the text's size and the loop stops.
    at = end + 1;
  }
  return std::nullopt;
}

TMemoryRoom MemoryRoom() {
  TMemoryRoom room;
  if (const auto available = ProcKilobytes(FileText("/proc/meminfo"), "MemAvailable")) room.Resident = *available;
  ControlGroupRoom(room.Resident);
  const std::string status = FileText("/proc/self/status");
  LimitRoom(room.AddressSpace, RLIMIT_AS, ProcKilobytes(status, "VmSize"));
  LimitRoom(room.AddressSpace, RLIMIT_DATA, ProcKilobytes(status, "VmData"));
  return room;
}

}  // namespace sferion
