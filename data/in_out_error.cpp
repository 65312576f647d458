/*
 * Turns a system error number met on a path into an InOutError that carries two texts: a fixed
 * message for the user and a few short lower-case words. ThrowSystemError picks the message by the
 * kind of error and takes the plain words from SystemErrorWords. Both look at the file system
 * through the helpers here, to tell a missing folder from a missing file and a FIFO from a device.
 * PlainWords gives those short words for any exception, falling back to what().
 */
#include "data/in_out_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace sferion {

namespace {

// If the current directory cannot be resolved, the path comes back as given. lexically_normal
// drops "." and ".." parts without touching the disk, so "a/../b.nb" becomes "<cwd>/b.nb".
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// Tests the parent folder, not the path itself, so a missing file in an existing folder gives
// true; for a bare name such as "x.nb" the parent is the current directory.
bool FolderExists(const std::string& path) {
  std::error_code error;
  const std::filesystem::path parent = std::filesystem::absolute(path, error).parent_path();
  return !error && std::filesystem::is_directory(parent, error);
}

bool IsFifo(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

InOutError::InOutError(const std::string& message) : std::runtime_error(message), plain_(message) {}

InOutError::InOutError(const std::string& message, std::string plain, int systemError)
    : std::runtime_error(message), plain_(std::move(plain)), systemError_(systemError) {}

void ThrowSystemError(int error, const std::string& path) {
  std::string plain = SystemErrorWords(error, path);
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      // A missing parent folder puts the full path in the message; if the folder is there, the
      // file alone is missing.
      if (!FolderExists(path)) throw InOutError("Invalid file name - " + AbsolutePath(path), std::move(plain), error);
      throw InOutError("The specified file was not found", std::move(plain), error);
    case EMFILE:
    case ENFILE:
      throw InOutError("Too many open files", std::move(plain), error);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      throw InOutError("File access denied", std::move(plain), error);
    default:
      // Any other number is shown as it stands, e.g. "I/O error 28".
      throw InOutError("I/O error " + std::to_string(error), std::move(plain), error);
  }
}

std::string SystemErrorWords(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return FolderExists(path) ? "no such file" : "no such folder";
    case ENOTDIR:
      return "no such folder";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "read-only file system";
    case EISDIR:
      return "is a folder";
    case ENOSPC:
      return "disk full";
    case EDQUOT:
      return "disk quota exceeded";
    case EFBIG:
    case EOVERFLOW:
      return "file too large";
    case EMFILE:
    case ENFILE:
      return "too many open files";
    case ENXIO:
      // A FIFO opened for writing without blocking fails with ENXIO when it has no reader, so stat
      // tells that case from a missing device.
      return IsFifo(path) ? "no one reads the FIFO" : "no such device";
    case ENODEV:
      return "no such device";
    case EPIPE:
      return "the reader went away";
    case EIO:
      return "input/output error";
    case ELOOP:
      return "too many symbolic links";
    case ENAMETOOLONG:
      return "name too long";
    case ETXTBSY:
      return "file busy";
    case EBADF:
      return "not open for writing";
    case ENOMEM:
      return "out of memory";
    default: {
      // The system's own description, as lower-case as the rest.
      std::string words = std::strerror(error);
      // Only an ASCII capital in the first place is lowered, so "Bad message" becomes "bad
      // message"; an empty description is returned unchanged.
      if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z') words[0] = static_cast<char>(words[0] - 'A' + 'a');
      return words;
    }
  }
}

std::string PlainWords(const std::exception& error) {
  // The cast also matches types derived from InOutError, so they give Plain() too.
  if (const auto* inOut = dynamic_cast<const InOutError*>(&error)) return inOut->Plain();
  return error.what();
}

}  // namespace sferion
