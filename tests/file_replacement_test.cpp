#include "data/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "data/initial_data_file.h"
#include "tests/message_of.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace fs = std::filesystem;

namespace {

// The names in `folder`, sorted.
std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FileReplacementTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return folder_ / name; }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Replace(const std::string& path, const std::string& content) {
    TFileReplacement file(path);
    file.Write(content.data(), content.size());
    file.Commit();
  }
  // Runs `action` in a child process, as an ordinary user when the tests run as the
  // super-user, whom no folder refuses. Returns the child's exit status.
  static int AsOrdinaryUser(const std::function<bool()>& action) {
    return InChild(true, [&] { return action() ? 0 : 1; });
  }
  // Runs `action` in a child process, as an ordinary user if `ordinary` and the tests run as
  // the super-user. Returns the child's exit status: `action`'s, or 3 when the user could
  // not be changed.
  static int InChild(bool ordinary, const std::function<int()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (ordinary && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      ::_exit(action());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TemporaryFolder folder_{"replace"};
};

TEST_F(FileReplacementTest, AFolderThatRefusesNewFilesStillLetsAWritableFileBeSaved) {
  const std::string path = PathOf("shared.nb");
  std::ofstream(path) << "old content, longer than the new";
  fs::permissions(path, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(0, AsOrdinaryUser([&] {
              try {
                Replace(path, "new");
                return true;
              } catch (const std::exception&) {
                return false;
              }
            }));
  EXPECT_EQ("new", ReadBytes(path));
  EXPECT_EQ(std::vector<std::string>{"shared.nb"}, folder_.Entries());
  // A new file in that folder is refused as before.
  EXPECT_EQ(1, AsOrdinaryUser([&] {
              try {
                Replace(PathOf("new.nb"), "x");
                return true;
              } catch (const InOutError& error) {
                return std::string(error.what()) != "File access denied";
              }
            }));
}

TEST_F(FileReplacementTest, EveryNameOfAHardLinkedFileSeesTheNewContent) {
  const std::string path = PathOf("a.nb"), other = PathOf("b.nb");
  std::ofstream(path) << "old content";
  fs::create_hard_link(path, other);
  Replace(path, "new");
  EXPECT_EQ("new", ReadBytes(other));
  EXPECT_EQ(2u, fs::hard_link_count(path));
  EXPECT_EQ((std::vector<std::string>{"a.nb", "b.nb"}), folder_.Entries());
}

TEST_F(FileReplacementTest, DevicesAndFifosStayWhatTheyAre) {
  Replace("/dev/null", "into nothing");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  const std::string fifo = PathOf("pipe");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  // No reader: refused at once rather than waiting for one.
  EXPECT_EQ("I/O error " + std::to_string(ENXIO), MessageOf([&] { Replace(fifo, "x"); }));
  std::future<std::string> read = std::async(std::launch::async, [&] { return ReadBytes(fifo); });
  // The reader opens the FIFO when it is ready; until then a writer is refused.
  for (int attempt = 0;; ++attempt) {
    if (MessageOf([&] { Replace(fifo, "through the pipe"); }) == "no error") break;
    ASSERT_LT(attempt, 500);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ("through the pipe", read.get());
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(std::vector<std::string>{"pipe"}, folder_.Entries());
}

// The reader of a FIFO leaves before the bytes come: the save fails and says so, where a
// broken pipe would otherwise end the program, and the program goes on as it was.
TEST_F(FileReplacementTest, AFifoWhoseReaderLeftFailsTheSaveAndNotTheProgram) {
  const std::string fifo = PathOf("pipe");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  const int status = InChild(false, [&] {
    ::signal(SIGPIPE, SIG_DFL);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    try {
      TFileReplacement file(fifo);
      file.Write("bytes", 5);
      ::close(reader);
      file.Commit();
      return 2;
    } catch (const InOutError& error) {
      if (error.what() != "I/O error " + std::to_string(EPIPE) || error.Plain() != "the reader went away") return 1;
    }
    sigset_t blocked, pending;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    ::sigpending(&pending);
    return sigismember(&blocked, SIGPIPE) || sigismember(&pending, SIGPIPE) ? 4 : 0;
  });
  EXPECT_EQ(0, status);
  EXPECT_EQ(std::vector<std::string>{"pipe"}, folder_.Entries());
}

TEST_F(FileReplacementTest, LinksAreWrittenThroughAndStayLinks) {
  const std::string link = PathOf("link.nb"), real = PathOf("real.nb");
  fs::create_symlink("real.nb", link);  // dangling: the file it names does not exist yet
  Replace(link, "first");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ("first", ReadBytes(real));
  Replace(link, "second");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ("second", ReadBytes(real));
}

TEST_F(FileReplacementTest, ALongNameStillGetsItsTemporary) {
  const std::string path = PathOf(std::string(250, 'n') + ".nb");  // 253 bytes, the limit being 255
  Replace(path, "old");
  Replace(path, "new");
  EXPECT_EQ("new", ReadBytes(path));
  EXPECT_EQ(1u, folder_.Entries().size());
}

TEST_F(FileReplacementTest, ANewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode) {
  const mode_t previous = ::umask(027);
  Replace(PathOf("new.nb"), "x");
  ::umask(previous);
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
            fs::status(PathOf("new.nb")).permissions());
  fs::permissions(PathOf("new.nb"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
  Replace(PathOf("new.nb"), "y");
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write,
            fs::status(PathOf("new.nb")).permissions());
}

// A full disk, played by a file-size limit that the new content passes: past it a write
// fails with EFBIG (once the signal that would end the process is ignored), as one on a full
// disk fails with ENOSPC. The limit is set once the content is staged, so that only the
// writing into the file itself meets it.
TEST_F(FileReplacementTest, AFullDiskRefusesAnInPlaceSaveBeforeItsFirstByte) {
  struct Case {
    const char* name;
    bool hardLinked;  // else a file in a folder that refuses new files, saved by an ordinary user
  };
  const std::string old(6000, 'o'), content(12288, 'n');
  const rlim_t limit = 8192;  // above the old length, below the new
  for (const Case& c : {Case{"links", true}, Case{"locked", false}}) {
    const std::string folder = PathOf(c.name), path = folder + "/situation.nb";
    fs::create_directory(folder);
    std::ofstream(path) << old;
    if (c.hardLinked) fs::create_hard_link(path, folder + "/other.nb");
    const std::vector<std::string> names =
        c.hardLinked ? std::vector<std::string>{"other.nb", "situation.nb"} : std::vector<std::string>{"situation.nb"};
    if (!c.hardLinked) {
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    const int status = InChild(!c.hardLinked, [&] {
      try {
        TFileReplacement file(path);
        file.Write(content.data(), content.size());
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 4;
        file.Commit();
        return 2;
      } catch (const InOutError& error) {
        // The window tells it in the design's words, the program's own messages in plain ones.
        return error.what() == "I/O error " + std::to_string(EFBIG) && error.Plain() == "file too large" ? 0 : 1;
      }
    });
    EXPECT_EQ(0, status) << c.name;
    EXPECT_TRUE(ReadBytes(path) == old) << c.name << ": the old content is not all there";
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(names, EntriesOf(folder)) << c.name;
  }
}

// Only the super-user may give a file to another owner; an ordinary user who may write the
// file of another goes on saving it as before, and the file becomes theirs.
TEST_F(FileReplacementTest, AReplacedFileKeepsItsOwnerAndGroupWhereTheSaverMayGiveThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the super-user, to give a file to another owner";
  const std::string path = PathOf("owned.nb");
  std::ofstream(path) << "old";
  ASSERT_EQ(0, ::chown(path.c_str(), 12345, 23456));
  // Set-user-ID too, which a change of owner clears.
  const fs::perms mode = fs::perms::set_uid | fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
  fs::permissions(path, mode);
  Replace(path, "new");
  struct stat info {};
  ASSERT_EQ(0, ::stat(path.c_str(), &info));
  EXPECT_EQ(12345u, info.st_uid);
  EXPECT_EQ(23456u, info.st_gid);
  EXPECT_EQ(mode, fs::status(path).permissions());
  EXPECT_EQ("new", ReadBytes(path));

  const std::string shared = PathOf("shared"), other = shared + "/other.nb";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all);
  std::ofstream(other) << "old";
  ASSERT_EQ(0, ::chown(other.c_str(), 12345, 23456));
  fs::permissions(other, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
  EXPECT_EQ(0, AsOrdinaryUser([&] {
              try {
                Replace(other, "mine");
                return true;
              } catch (const std::exception&) {
                return false;
              }
            }));
  EXPECT_EQ("mine", ReadBytes(other));
  EXPECT_EQ(std::vector<std::string>{"other.nb"}, EntriesOf(shared));
}

TEST_F(FileReplacementTest, NothingIsTouchedUntilCommitAndADroppedOneLeavesNothing) {
  const std::string path = PathOf("kept.nb");
  std::ofstream(path) << "kept";
  {
    TFileReplacement file(path);
    file.Write("lost", 4);
    EXPECT_EQ("kept", ReadBytes(path));
  }
  EXPECT_EQ("kept", ReadBytes(path));
  EXPECT_EQ(std::vector<std::string>{"kept.nb"}, folder_.Entries());
}

}  // namespace
