// Body names travel as UTF-8 text in the program and as Windows-1251 bytes in records,
// the single-byte code page that keeps a Cyrillic name at one byte per letter.
#pragma once

#include <string>
#include <string_view>

#include "model/bodies.h"

namespace sferion {

// The code page's default character, stored for what it cannot represent.
inline constexpr char NameDefaultChar = '?';

// Takes at most the first 255 characters, converts them and keeps the first 15 bytes.
TShortName EncodeName(std::string_view utf8);

// The length's worth of bytes as UTF-8; a length above 15 reads as 15.
std::string DecodeName(const TShortName& name);

}  // namespace sferion
