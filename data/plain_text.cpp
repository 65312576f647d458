/*
 * Copies the text byte by byte, writing each control below a space, DEL, and each two-byte UTF-8
 * C1 control as \xNN. For a C1 control NN is the second byte, which equals the code point: 0xC2
 * 0x85 gives \x85. A 0xC2 that ends the text or precedes another byte is copied as it is.
 */
#include "data/plain_text.h"

#include <cstdio>

namespace sferion {

std::string EscapeControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  auto escaped = [&](unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02x", code);
    shown += buffer;
  };
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    if (byte < 0x20 || byte == 0x7F) {
      escaped(byte);
    } else if (byte == 0xC2 && k + 1 < text.size() && static_cast<unsigned char>(text[k + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[k + 1]) <= 0x9F) {
      // U+0080–U+009F in UTF-8: a terminal in UTF-8 takes them as controls too.
      escaped(static_cast<unsigned char>(text[++k]));
    } else {
      shown += text[k];
    }
  }
  return shown;
}

}  // namespace sferion
