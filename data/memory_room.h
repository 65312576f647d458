// How much more memory this process may take before an allocation fails: what the system has
// available, what its control group allows, and the limits set on the process itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sferion {

struct TMemoryRoom {
  // Bytes that may still become resident: the least of the system's available memory
  // (MemAvailable) and of each enclosing control group's limit less its use. None: not known.
  std::optional<std::uint64_t> Resident;
  // Bytes of address space the process may still map: its address-space limit (ulimit -v,
  // RLIMIT_AS) less its size now, or its data limit (RLIMIT_DATA) less its data now, the
  // lesser. None: no limit.
  std::optional<std::uint64_t> AddressSpace;
};

TMemoryRoom MemoryRoom();

// The value of a "Name:   1234 kB" line in /proc's files (meminfo, self/status), in bytes.
std::optional<std::uint64_t> ProcKilobytes(const std::string& text, const std::string& name);

}  // namespace sferion
