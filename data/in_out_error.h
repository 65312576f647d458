// Input/output failures, in the words the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace sferion {

// A failure carries two texts: what() is the window's message for its loads and saves, as
// the design words them ("I/O error 28"); Plain() says the same in the program's own short
// words ("disk full"), for the messages the design does not give (the runner's, the exports').
class InOutError : public std::runtime_error {
 public:
  // A failure with one text for both.
  explicit InOutError(const std::string& message);
  InOutError(const std::string& message, std::string plain, int systemError = 0);

  const std::string& Plain() const noexcept { return plain_; }
  // The system's error number the failure came from (ENOSPC, EFBIG, ...); 0 when it came from
  // elsewhere. Lets a caller word it in its own terms.
  int SystemError() const noexcept { return systemError_; }

 private:
  std::string plain_;
  int systemError_ = 0;
};

// Throws the system's error number `error`, met on `path`, as the message the user sees:
// "The specified file was not found", "Invalid file name - <full path>", "Too many open
// files", "File access denied", or "I/O error <number>"; its plain words are
// SystemErrorWords(error, path).
[[noreturn]] void ThrowSystemError(int error, const std::string& path);

// Why the system refused, in a few lower-case words: "disk full", "no such folder",
// "permission denied", "file too large". `path` tells a missing file from a missing folder
// and a FIFO without a reader from a missing device.
std::string SystemErrorWords(int error, const std::string& path);

// The plain words of a failure: an InOutError's Plain(), any other's what().
std::string PlainWords(const std::exception& error);

}  // namespace sferion
