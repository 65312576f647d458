#include "data/initial_data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

using namespace sferion;

namespace {

using Record = std::array<char, RecordSize>;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// One read request of a whole record; returns the byte count that came back.
std::size_t ReadRecord(int fd, Record& record, const std::string& path) {
  std::size_t got = 0;
  while (got < record.size()) {
    const ssize_t n = ::read(fd, record.data() + got, record.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowSystemError(errno, path);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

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

void ReadInitialData(const std::string& path, const std::function<void(const TObserver&)>& onObserver,
                     const std::function<void(const TAstrel&)>& onBody) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) ThrowSystemError(errno, path);
  Record record;
  if (ReadRecord(file.get(), record, path) < RecordSize) throw InOutError("Read beyond end of file");
  onObserver(DecodeHeader(record));
  while (ReadRecord(file.get(), record, path) == RecordSize) onBody(DecodeBody(record));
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
