// The initial-data file (".nb"): 52-byte little-endian records with no signature, version
// or count. Record 0 carries the observer, records 1..n the bodies in the layout of TAstrel.
#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "data/file_replacement.h"
#include "data/in_out_error.h"
#include "model/bodies.h"

namespace sferion {

inline constexpr std::size_t RecordSize = sizeof(TAstrel);

// How long a load waits, in all, on a pipe or a device that has a writer before what came
// from it is taken as the whole file: long enough for a program that makes the file, short
// enough for a window that waits on it. One bound for the whole load, so that a writer that
// trickles a byte now and then cannot hold it for longer.
inline constexpr std::chrono::milliseconds LoadLimit = std::chrono::seconds(10);

// A read that a pipe or a device kept waiting until its limit, or that its caller stopped,
// before the file had ended. Its texts are those of any short file; Limit() is the bound it
// met, for a caller that words the failure its own way.
class CutShortError : public InOutError {
 public:
  explicit CutShortError(std::chrono::milliseconds limit);
  std::chrono::milliseconds Limit() const { return limit_; }

 private:
  std::chrono::milliseconds limit_;
};

// The whole content of a file, for callers that want it at once.
struct InitialData {
  TObserver Observer;
  TAstrels Bodies;
};

// The bytes of a file of these records, as WriteInitialData writes them.
std::string InitialDataBytes(const TObserver& observer, const TAstrels& bodies);

}  // namespace sferion

// Reads the file at `path`. Hands over the observer as soon as the header is read, then each
// body record as soon as it is read. A trailing fragment shorter than a record is ignored.
// Throws sferion::InOutError; whatever was handed over before the failure stays with the
// caller. Nothing waits for good: a FIFO without a writer reads as an empty file, and a pipe
// or a device that has not ended `limit` after the file was opened ends there, however
// lately its last bytes came; so does one whose caller asks `stop` to stop. Returns whether
// the file ended of itself (false: it was cut short there). A file cut short before its
// first record is whole throws sferion::CutShortError.
bool ReadInitialData(const std::string& path, const std::function<void(const TObserver&)>& onObserver,
                     const std::function<void(const TAstrel&)>& onBody,
                     std::chrono::milliseconds limit = sferion::LoadLimit, std::stop_token stop = {});

sferion::InitialData ReadInitialData(const std::string& path);

// Writes the observer and then the bodies, one 52-byte record at a time. The file at `path`
// gets the new content only once every record is written (sferion::TFileReplacement): on
// any failure the previous file stays as it was and no temporary file is left behind.
// Throws sferion::InOutError.
void WriteInitialData(const std::string& path, const TObserver& observer, const TAstrels& bodies);
// The same records into a replacement that the caller commits, with its other outputs.
void WriteInitialData(sferion::TFileReplacement& file, const TObserver& observer, const TAstrels& bodies);
