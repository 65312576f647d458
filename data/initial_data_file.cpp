#include "data/initial_data_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

using namespace sferion;

namespace {

using Record = std::array<char, RecordSize>;

// The file being read, opened so that nothing waits for good. A FIFO opens at once rather
// than waiting for a writer; with none it reads as an empty file. A pipe or a device that
// has a writer is read until it ends or until `limit` after the open, whichever comes
// first; then what came is the whole file. The bound is for the whole read, not for each
// wait, which a writer could make last for good with a byte now and then.
class Source {
 public:
  Source(const std::string& path, std::chrono::milliseconds limit, std::stop_token stop)
      : path_(path),
        deadline_(std::chrono::steady_clock::now() + limit),
        stop_(std::move(stop)),
        fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
    if (fd_ < 0) ThrowSystemError(errno, path);
  }
  ~Source() { ::close(fd_); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Whether the read ended at the deadline rather than at the end of the file.
  bool CutShort() const { return ended_; }

  // One read request of a whole record; returns the byte count that came back.
  std::size_t ReadRecord(Record& record) {
    std::size_t got = 0;
    while (got < record.size() && !ended_) {
      const ssize_t n = ::read(fd_, record.data() + got, record.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        ended_ = !AwaitBytes();
        continue;
      }
      if (n < 0) ThrowSystemError(errno, path_);
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return got;
  }

 private:
  // Whether there is something to read (or an end or a failure to learn) before the deadline
  // and before a stop is asked for.
  bool AwaitBytes() {
    // A caller that may stop the read is heard within this, however long the bound.
    constexpr std::chrono::milliseconds StopHeard{20};
    for (;;) {
      if (stop_.stop_requested()) return false;
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      const bool lastWait = !stop_.stop_possible() || left <= StopHeard;
      if (!lastWait) left = StopHeard;
      pollfd wanted{fd_, POLLIN, 0};
      const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
      if (ready > 0) return true;
      if (ready == 0 && lastWait) return false;
      if (ready < 0 && errno != EINTR) ThrowSystemError(errno, path_);
    }
  }

  std::string path_;
  std::chrono::steady_clock::time_point deadline_;
  std::stop_token stop_;
  int fd_;
  bool ended_ = false;
};

float FloatAt(const Record& record, std::size_t offset) {
  float value;
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

void PutFloat(Record& record, std::size_t offset, float value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

TObserver DecodeHeader(const Record& record) {
  TObserver observer;
  observer.X = FloatAt(record, 28);
  observer.Y = FloatAt(record, 32);
  observer.Z = FloatAt(record, 36);
  observer.Q = FloatAt(record, 40);
  observer.V = FloatAt(record, 44);
  observer.W = FloatAt(record, 48);
  return observer;
}

Record EncodeHeader(const TObserver& observer) {
  Record record{};
  PutFloat(record, 28, observer.X);
  PutFloat(record, 32, observer.Y);
  PutFloat(record, 36, observer.Z);
  PutFloat(record, 40, observer.Q);
  PutFloat(record, 44, observer.V);
  PutFloat(record, 48, observer.W);
  return record;
}

TAstrel DecodeBody(const Record& record) {
  TAstrel body;
  std::memcpy(&body, record.data(), sizeof body);
  // The field holds at most 15 characters; a larger length byte reads as 15.
  body.Name.Length = std::min<std::uint8_t>(body.Name.Length, sizeof body.Name.Chars);
  return body;
}

Record EncodeBody(const TAstrel& body) {
  TAstrel clean = body;
  const std::size_t length = std::min<std::size_t>(clean.Name.Length, sizeof clean.Name.Chars);
  clean.Name.Length = static_cast<std::uint8_t>(length);
  std::fill(clean.Name.Chars + length, std::end(clean.Name.Chars), '\0');  // no stale bytes in the file
  Record record;
  std::memcpy(record.data(), &clean, sizeof clean);
  return record;
}

}  // namespace

namespace {

std::string BoundWords(std::chrono::milliseconds limit) {
  return limit.count() % 1000 == 0 ? std::to_string(limit.count() / 1000) + " s"
                                   : std::to_string(limit.count()) + " ms";
}

}  // namespace

// The window's message is the design's for any short file; the plain words say that the
// file was still coming, which a short file was not.
CutShortError::CutShortError(std::chrono::milliseconds limit)
    : InOutError("Read beyond end of file", "the file did not come whole within " + BoundWords(limit)), limit_(limit) {}

bool ReadInitialData(const std::string& path, const std::function<void(const TObserver&)>& onObserver,
                     const std::function<void(const TAstrel&)>& onBody, std::chrono::milliseconds limit,
                     std::stop_token stop) {
  Source file(path, limit, std::move(stop));
  Record record;
  if (file.ReadRecord(record) < RecordSize) {
    if (!file.CutShort()) throw InOutError("Read beyond end of file");
    throw CutShortError(limit);
  }
  onObserver(DecodeHeader(record));
  while (file.ReadRecord(record) == RecordSize) onBody(DecodeBody(record));
  return !file.CutShort();
}

InitialData ReadInitialData(const std::string& path) {
  InitialData data;
  ReadInitialData(
      path, [&](const TObserver& observer) { data.Observer = observer; },
      [&](const TAstrel& body) { data.Bodies.push_back(body); });
  return data;
}

void WriteInitialData(TFileReplacement& file, const TObserver& observer, const TAstrels& bodies) {
  file.Write(EncodeHeader(observer).data(), RecordSize);
  for (const TAstrel& body : bodies) file.Write(EncodeBody(body).data(), RecordSize);
}

std::string sferion::InitialDataBytes(const TObserver& observer, const TAstrels& bodies) {
  std::string bytes(EncodeHeader(observer).data(), RecordSize);
  for (const TAstrel& body : bodies) bytes.append(EncodeBody(body).data(), RecordSize);
  return bytes;
}

void WriteInitialData(const std::string& path, const TObserver& observer, const TAstrels& bodies) {
  TFileReplacement file(path);
  WriteInitialData(file, observer, bodies);
  file.Commit();
}
