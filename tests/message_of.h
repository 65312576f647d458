// The message of what an action throws, or "no error".
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace sferion {

inline std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

}  // namespace sferion
