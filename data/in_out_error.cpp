#include "data/in_out_error.h"

#include <cerrno>
#include <filesystem>

namespace sferion {

namespace {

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

}  // namespace

void ThrowSystemError(int error, const std::string& path) {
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

}  // namespace sferion
