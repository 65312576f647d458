/*
 * Hashes the bytes with nettle's SHA-256 and spells the 32-byte digest as 64 hexadecimal digits.
 */
#include "data/digest.h"

#include <nettle/sha2.h>

namespace sferion {

std::string Sha256Hex(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, sizeof digest, digest);
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    // High nibble first, so byte 0x3c gives '3' then 'c'.
    text += Hex[byte >> 4];
    text += Hex[byte & 15];
  }
  return text;
}

}  // namespace sferion
