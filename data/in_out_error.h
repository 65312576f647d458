// Input/output failures, in the words the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace sferion {

class InOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws the system's error number `error`, met on `path`, as the message the user sees:
// "The specified file was not found", "Invalid file name - <full path>", "Too many open
// files", "File access denied", or "I/O error <number>".
[[noreturn]] void ThrowSystemError(int error, const std::string& path);

}  // namespace sferion
