#include "data/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

namespace sferion {

namespace fs = std::filesystem;

namespace {

// Short enough for any folder's name limit, whatever the target's name.
constexpr const char* TemporaryPrefix = ".sferion-";

// The temporaries under way, readable from a signal handler: a slot is filled before it
// is marked live, and only live slots are unlinked.
struct TemporarySlot {
  std::atomic<int> State{0};  // 0 free, 1 being filled, 2 live
  char Path[PATH_MAX];
};
std::array<TemporarySlot, 8> Temporaries;

int RegisterTemporary(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int k = 0; k < static_cast<int>(Temporaries.size()); ++k) {
    int expected = 0;
    if (!Temporaries[k].State.compare_exchange_strong(expected, 1)) continue;
    path.copy(Temporaries[k].Path, path.size());
    Temporaries[k].Path[path.size()] = '\0';
    Temporaries[k].State.store(2);
    return k;
  }
  return -1;  // more at once than the program ever has: that one is not cleaned up on a signal
}

void ForgetTemporary(int slot) {
  if (slot >= 0) Temporaries[slot].State.store(0);
}

void RemoveTemporariesAndEnd(int signal) {
  for (TemporarySlot& slot : Temporaries)
    if (slot.State.load() == 2) ::unlink(slot.Path);
  // The handler was reset on entry; the signal, blocked until it returns, then ends the process.
  ::raise(signal);
}

// A loop of links has no last one.
std::string FollowLinks(const std::string& path) {
  if (std::optional<std::string> followed = FollowedLinks(path)) return *followed;
  ThrowSystemError(ELOOP, path);
}

// A read-only file refuses to be replaced, as it refuses to be opened for writing; the
// mode bits are looked at as well because the super-user passes every access check.
void RefuseReadOnly(const std::string& path, const struct stat& info) {
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throw InOutError("File access denied", "read-only file");
  if (::access(path.c_str(), W_OK) != 0) throw InOutError("File access denied", SystemErrorWords(errno, path));
}

void WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
  std::size_t put = 0;
  while (put < size) {
    const ssize_t n = ::write(fd, data + put, size - put);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowSystemError(errno, path);
    if (n == 0) throw InOutError("Disk full", SystemErrorWords(ENOSPC, path), ENOSPC);
    put += static_cast<std::size_t>(n);
  }
}

// A file with no name in the system's temporary folder: nothing to clean up, ever.
int UnnamedTemporary() {
  const std::string folder = fs::temp_directory_path().string();
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = folder + "/" + TemporaryPrefix + "XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// While it lives, a FIFO whose reader has left refuses the bytes with EPIPE, a failure told
// as any other, instead of with the signal that would end the program, the window included.
class QuietBrokenPipe {
 public:
  QuietBrokenPipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    wasPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~QuietBrokenPipe() {
    // The signal a refused write left behind is taken before it is let through again.
    sigset_t pending;
    if (!wasPending_ && ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      ::sigtimedwait(&pipe_, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  QuietBrokenPipe(const QuietBrokenPipe&) = delete;
  QuietBrokenPipe& operator=(const QuietBrokenPipe&) = delete;

 private:
  sigset_t pipe_, previous_;
  bool wasPending_ = false;
};

// The owner and group of the file being replaced, as far as the saver may give them: the
// super-user gives both, an ordinary user a group of theirs. What may not be kept becomes
// the saver's, as for any file they create.
bool KeepOwner(int fd, const struct stat& replaced) {
  return ::fchown(fd, replaced.st_uid, replaced.st_gid) == 0 ||
         ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) == 0;
}

}  // namespace

TFileReplacement::TFileReplacement(const std::string& path) : path_(path) {
  try {
    Stage();
  } catch (...) {
    Drop();
    throw;
  }
}

TFileReplacement::~TFileReplacement() { Drop(); }

void TFileReplacement::Stage() {
  struct stat info;
  if (::stat(path_.c_str(), &info) != 0) {
    if (errno != ENOENT) ThrowSystemError(errno, path_);
    target_ = FollowLinks(path_);
    if (const int error = CreateTemporary(nullptr)) ThrowSystemError(error, path_);
    return;
  }
  if (S_ISDIR(info.st_mode)) ThrowSystemError(EISDIR, path_);
  RefuseReadOnly(path_, info);
  if (!S_ISREG(info.st_mode)) {
    StageInPlace(path_, false);
    return;
  }
  target_ = FollowLinks(path_);
  if (info.st_nlink > 1) {
    StageInPlace(target_, true);
    return;
  }
  const int error = CreateTemporary(&info);
  if (error == EACCES || error == EPERM) {
    Drop();
    StageInPlace(target_, true);
  } else if (error != 0) {
    ThrowSystemError(error, path_);
  }
}

void TFileReplacement::Drop() noexcept {
  Close(staging_);
  // A reservation that lengthened the file is given back when the content never came.
  if (inPlace_ >= 0 && reservedFrom_ >= 0 && ::ftruncate(inPlace_, reservedFrom_) != 0) {
    // Nothing more to do: the file keeps its content, only longer.
  }
  Close(inPlace_);
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    ForgetTemporary(slot_);
    temporary_.clear();
    slot_ = -1;
  }
}

// Created as any new file is, so that a new target follows the umask; a replaced one keeps
// its mode, and its owner and group where the saver may give them (after them, since a new
// owner clears the set-user-ID bits). Returns the system's error number, 0 on success.
int TFileReplacement::CreateTemporary(const struct stat* replaced) {
  const fs::path folder = fs::path(target_).parent_path();
  static std::mt19937 engine{std::random_device{}()};
  static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryPrefix;
    for (int k = 0; k < 6; ++k) name += Letters[engine() % (sizeof Letters - 1)];
    const std::string candidate = (folder / name).string();
    int fd = -1, error = 0;
    {
      // Made and listed for the signal handlers as one: a signal between the two would end
      // the program with the temporary left behind.
      const THeldSignals held;
      fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      error = errno;
      if (fd >= 0) slot_ = RegisterTemporary(candidate);
    }
    if (fd < 0 && error == EEXIST) continue;
    if (fd < 0) return error;
    staging_ = fd;
    temporary_ = candidate;
    if (replaced) {
      KeepOwner(fd, *replaced);
      if (::fchmod(fd, replaced->st_mode & 07777) != 0) return errno;
    }
    return 0;
  }
  return EEXIST;
}

void TFileReplacement::StageInPlace(const std::string& where, bool regular) {
  regular_ = regular;
  commitsInPlace_ = true;
  // Opened now, so that a file that cannot be written is known before any work is done. A
  // FIFO without a reader fails at once instead of blocking the program.
  inPlace_ = ::open(where.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (regular ? 0 : O_NONBLOCK));
  if (inPlace_ < 0) ThrowSystemError(errno, path_);
  if (!regular) ::fcntl(inPlace_, F_SETFL, ::fcntl(inPlace_, F_GETFL) & ~O_NONBLOCK);
  staging_ = UnnamedTemporary();
  if (staging_ < 0) ThrowSystemError(errno, path_);
}

void TFileReplacement::Write(const void* data, std::size_t size) {
  WriteAll(staging_, static_cast<const char*>(data), size, path_);
}

std::string TFileReplacement::StagingPath() const {
  if (!commitsInPlace_) return temporary_;
  return "/proc/self/fd/" + std::to_string(staging_);
}

void TFileReplacement::Prepare() {
  if (prepared_) return;
  if (commitsInPlace_)
    ReserveInPlace();
  else
    SyncTemporary();
  prepared_ = true;
}

void TFileReplacement::Commit() {
  Prepare();
  if (commitsInPlace_)
    CommitInPlace();
  else
    CommitByRename();
}

void TFileReplacement::SyncTemporary() {
  if (::fsync(staging_) != 0) ThrowSystemError(errno, path_);
  const int closed = ::close(staging_);
  staging_ = -1;
  if (closed != 0) ThrowSystemError(errno, path_);
}

// The new length is taken before the first byte goes over the old content, so that a full
// disk, a quota or a file-size limit refuses the save while the file is still whole.
void TFileReplacement::ReserveInPlace() {
  if (!regular_) return;  // a device or a FIFO has no length to reserve
  struct stat staged, before;
  if (::fstat(staging_, &staged) != 0 || ::fstat(inPlace_, &before) != 0) ThrowSystemError(errno, path_);
  if (staged.st_size == 0) return;
  const int error = ::posix_fallocate(inPlace_, 0, staged.st_size);
  if (error == 0 && staged.st_size > before.st_size) reservedFrom_ = before.st_size;
  // Where nothing can be reserved the file is written as before.
  if (error == 0 || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS || error == ENODEV || error == ESPIPE)
    return;
  // A reservation that stopped half way may have lengthened the file: it gets its length back.
  struct stat after;
  if (::fstat(inPlace_, &after) == 0 && after.st_size != before.st_size && ::ftruncate(inPlace_, before.st_size) != 0) {
    // The failure to tell is the reservation's.
  }
  ThrowSystemError(error, path_);
}

void TFileReplacement::CommitByRename() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) ThrowSystemError(errno, path_);
  temporary_.clear();
  ForgetTemporary(slot_);
  // The rename itself reaches the disk only with the folder.
  const std::string folder = fs::path(target_).parent_path().string();
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

void TFileReplacement::CommitInPlace() {
  reservedFrom_ = -1;  // the reserved room is the new content's from here on
  std::optional<QuietBrokenPipe> quiet;
  if (!regular_) quiet.emplace();
  if (::lseek(staging_, 0, SEEK_SET) != 0) ThrowSystemError(errno, path_);
  char chunk[1 << 16];
  off_t size = 0;
  for (;;) {
    const ssize_t n = ::read(staging_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowSystemError(errno, path_);
    if (n == 0) break;
    WriteAll(inPlace_, chunk, static_cast<std::size_t>(n), path_);
    size += n;
  }
  if (regular_) {
    if (::ftruncate(inPlace_, size) != 0) ThrowSystemError(errno, path_);
    if (::fsync(inPlace_) != 0) ThrowSystemError(errno, path_);
  }
  const int closed = ::close(inPlace_);
  inPlace_ = -1;
  if (closed != 0) ThrowSystemError(errno, path_);
}

void RemoveTemporariesOnSignals() {
  // Every signal whose default action ends the process, but those that say the program
  // itself went wrong (a bad address or instruction, a trap, a bad system call): after them
  // the names in memory are not to be trusted with unlink, and a debugger or a sanitizer
  // wants them as they come. An abort (a failed check, an exception nobody caught) is
  // orderly enough to clean up after.
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGABRT, SIGPIPE, SIGALRM, SIGTERM,
                              SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO};
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  for (const int signal : signals) {
    // One that is ignored stays ignored, and one that someone else handles (a profiler's
    // timer, a sanitizer's) stays theirs.
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0) continue;
    if ((previous.sa_flags & SA_SIGINFO) != 0 || previous.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
  // A write past a file-size limit fails with EFBIG once the signal that comes with it is
  // ignored: the limit is then a failed save, told as a full disk is, not the end of the
  // program and of the user's unsaved work. One that someone else handles stays theirs.
  struct sigaction previous {};
  if (::sigaction(SIGXFSZ, nullptr, &previous) == 0 && (previous.sa_flags & SA_SIGINFO) == 0 &&
      previous.sa_handler == SIG_DFL)
    ::signal(SIGXFSZ, SIG_IGN);
}

THeldSignals::THeldSignals() {
  sigset_t held;
  sigfillset(&held);
  for (const int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS}) sigdelset(&held, fault);
  ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

THeldSignals::~THeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

std::optional<std::string> FollowedLinks(const std::string& path) {
  std::string followed = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(followed.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return followed;
    std::error_code error;
    const fs::path link = fs::read_symlink(followed, error);
    if (error) return followed;
    followed = link.is_absolute() ? link.string() : (fs::path(followed).parent_path() / link).string();
  }
  return std::nullopt;
}

}  // namespace sferion
