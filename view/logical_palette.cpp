#include "view/logical_palette.h"

namespace sferion {

namespace {

std::uint8_t Spread(unsigned index, int shift, int bits) {
  // The mask is kept as an 8-bit value, as the format describes channels of at most 8 bits.
  const unsigned mask = static_cast<std::uint8_t>((1u << bits) - 1);
  if (mask == 0) return 0;
  return static_cast<std::uint8_t>((((index >> shift) & mask) * 255) / mask);
}

}  // namespace

std::vector<PaletteEntry> BuildLogicalPalette(const PixelFormatDescription& format) {
  const unsigned count = 1u << format.ColorBits;
  std::vector<PaletteEntry> entries(count);
  for (unsigned i = 0; i < count; ++i) {
    entries[i].Red = Spread(i, format.RedShift, format.RedBits);
    entries[i].Green = Spread(i, format.GreenShift, format.GreenBits);
    entries[i].Blue = Spread(i, format.BlueShift, format.BlueBits);
  }
  return entries;
}

}  // namespace sferion
