#include "initial_data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using Record = std::array<char, RecordSize>;

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

bool FolderExists(const std::string& path) {
  std::error_code error;
  const std::filesystem::path parent = std::filesystem::absolute(path, error).parent_path();
  return !error && std::filesystem::is_directory(parent, error);
}

// The system's error number in the words the user is shown.
[[noreturn]] void ThrowSystemError(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      if (!FolderExists(path)) throw InOutError("Invalid file name - " + AbsolutePath(path));
      throw InOutError("The specified file was not found");
    case EMFILE:
    case ENFILE:
      throw InOutError("Too many open files");
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      throw InOutError("File access denied");
    default:
      throw InOutError("I/O error " + std::to_string(error));
  }
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now so that a failure of the close itself is seen.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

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

void WriteRecord(int fd, const Record& record, const std::string& path) {
  std::size_t put = 0;
  while (put < record.size()) {
    const ssize_t n = ::write(fd, record.data() + put, record.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowSystemError(errno, path);
    if (n == 0) throw InOutError("Disk full");
    put += static_cast<std::size_t>(n);
  }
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

// A read-only file refuses to be replaced, as it refuses to be opened for writing; the
// mode bits are looked at as well because the super-user passes every access check.
void RefuseReadOnlyTarget(const std::string& target) {
  struct stat info;
  if (::stat(target.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
      ::access(target.c_str(), W_OK) != 0)
    throw InOutError("File access denied");
}

// The file that is really replaced: a symbolic link is written through, not replaced.
std::string ResolveTarget(const std::string& path) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(path, error);
  return error ? path : resolved.string();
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

void WriteInitialData(const std::string& path, const TObserver& observer,
                      const std::function<bool(TAstrel&)>& nextBody) {
  const std::string target = ResolveTarget(path);
  RefuseReadOnlyTarget(target);

  std::string temporaryPath = target + ".XXXXXX";
  FileDescriptor file(::mkstemp(temporaryPath.data()));
  if (file.get() < 0) ThrowSystemError(errno, path);
  try {
    struct stat info;
    const mode_t mode = ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : [] {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      return static_cast<mode_t>(0666 & ~mask);
    }();
    if (::fchmod(file.get(), mode) != 0) ThrowSystemError(errno, path);

    WriteRecord(file.get(), EncodeHeader(observer), path);
    TAstrel body;
    while (nextBody(body)) WriteRecord(file.get(), EncodeBody(body), path);

    if (::fsync(file.get()) != 0) ThrowSystemError(errno, path);
    if (file.Close() != 0) ThrowSystemError(errno, path);
    if (::rename(temporaryPath.c_str(), target.c_str()) != 0) ThrowSystemError(errno, path);
  } catch (...) {
    ::unlink(temporaryPath.c_str());
    throw;
  }
}

void WriteInitialData(const std::string& path, const TObserver& observer, const TAstrels& bodies) {
  std::size_t next = 0;
  WriteInitialData(path, observer, [&](TAstrel& body) {
    if (next == bodies.size()) return false;
    body = bodies[next++];
    return true;
  });
}
