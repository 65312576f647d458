// The colour table an indexed-colour display needs so that RGB rendering shows right.
// True-colour displays, every display Qt offers a GL surface on, need none.
#pragma once

#include <cstdint>
#include <vector>

namespace sferion {

// What the chosen pixel format says of its colour channels.
struct PixelFormatDescription {
  static constexpr std::uint32_t NeedPalette = 0x80;
  std::uint32_t Flags = 0;
  int ColorBits = 24;
  int RedBits = 8, RedShift = 16;
  int GreenBits = 8, GreenShift = 8;
  int BlueBits = 8, BlueShift = 0;
  int DepthBits = 0;
};

struct PaletteEntry {
  std::uint8_t Red = 0, Green = 0, Blue = 0, Flags = 0;
  bool operator==(const PaletteEntry&) const = default;
};

// 2^ColorBits entries; entry i spreads each channel's bits of i over 0..255 with a
// truncating division. A channel without bits reads 0 in every entry.
std::vector<PaletteEntry> BuildLogicalPalette(const PixelFormatDescription& format);

// Whether the format asks for a palette at all.
inline bool NeedsPalette(const PixelFormatDescription& format) {
  return (format.Flags & PixelFormatDescription::NeedPalette) != 0;
}

}  // namespace sferion
