// SHA-256, for telling at a glance whether two runs ended alike.
#pragma once

#include <string>
#include <string_view>

namespace sferion {

// The digest of `bytes` as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace sferion
