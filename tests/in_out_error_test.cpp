/*
 * Checks that ThrowSystemError turns an errno value and a path into an InOutError. Its what() must
 * be the window's message, and Plain, PlainWords and SystemErrorWords must all give the same plain
 * words. An error made from a message alone must use that message for both.
 */
#include "data/in_out_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "tests/temporary_folder.h"

using namespace sferion;

namespace {

// Each system error keeps the message the window shows for its loads and saves, and has
// plain words besides for the messages that are the program's own.
TEST(InOutError, TheDesignsMessageAndPlainWordsForEachSystemError) {
  const TemporaryFolder folder("errors");
  // The two ENOENT cases differ only in path: lost lies in a folder the test never creates, and it
  // expects other words than file does.
  const std::string file = folder / "file.nb", lost = folder / "nowhere/file.nb";
  struct Case {
    int error;
    std::string path, message, words;
  };
  const Case cases[] = {
      {ENOSPC, file, "I/O error 28", "disk full"},
      {EDQUOT, file, "I/O error 122", "disk quota exceeded"},
      {EFBIG, file, "I/O error 27", "file too large"},
      {EIO, file, "I/O error 5", "input/output error"},
      {ENOENT, file, "The specified file was not found", "no such file"},
      {ENOENT, lost, "Invalid file name - " + lost, "no such folder"},
      {EACCES, file, "File access denied", "permission denied"},
      {EROFS, file, "File access denied", "read-only file system"},
      {EISDIR, file, "File access denied", "is a folder"},
      {EMFILE, file, "Too many open files", "too many open files"},
      {EUCLEAN, file, "I/O error 117", "structure needs cleaning"},  // the system's own words
  };
  for (const Case& c : cases) {
    try {
      ThrowSystemError(c.error, c.path);
      // Reached only if ThrowSystemError returns, so a case that throws nothing fails instead of
      // passing unchecked.
      ADD_FAILURE() << c.error << " not thrown";
    } catch (const InOutError& error) {
      EXPECT_EQ(c.message, error.what()) << c.error;
      EXPECT_EQ(c.words, error.Plain()) << c.error;
      EXPECT_EQ(c.words, PlainWords(error)) << c.error;
      EXPECT_EQ(c.words, SystemErrorWords(c.error, c.path)) << c.error;
    }
  }
}

TEST(InOutError, AMessageOfItsOwnIsItsOwnPlainWords) {
  const InOutError error("Read beyond end of file");
  EXPECT_EQ("Read beyond end of file", error.Plain());
  // PlainWords also takes an exception that is not an InOutError, and gives back its what() text.
  EXPECT_EQ("not an input/output failure", PlainWords(std::runtime_error("not an input/output failure")));
}

}  // namespace
