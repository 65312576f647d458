// A disk that is really full: a small tmpfs mounted for the test, its room then taken by a
// file of its own, so that a write there fails with ENOSPC as on a disk the user filled.
// Mounting takes the super-user (or a system that lets the tests mount); where it cannot be
// had, Ready() is false and Why() says why, for the test to skip with.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sferion {

class TFullDisk {
 public:
  explicit TFullDisk(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("sferion-disk-" + name + "-" + std::to_string(::getpid()))) {
    std::error_code ignored;
    std::filesystem::create_directories(path_, ignored);
    if (::geteuid() != 0) {
      why_ = "mounting a small disk takes the super-user";
    } else if (::mount("sferion-test", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0777") != 0) {
      why_ = std::string("a small disk cannot be mounted here: ") + std::strerror(errno);
    } else {
      mounted_ = true;
    }
  }
  ~TFullDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

  bool Ready() const { return mounted_; }
  const std::string& Why() const { return why_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Takes what room is left, once the files the test keeps there are written: every write
  // after it fails for want of room. The filler's name starts with a dot.
  void Fill() {
    const int fd = ::open((path_ / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'f');
    for (std::size_t size = block.size(); size > 0; size /= 2)
      while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    ::close(fd);
  }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace sferion
