#include "data/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const pid_t child = ::fork();
    if (child == 0) {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      ::_exit(action() ? 0 : 1);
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
