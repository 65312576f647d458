/*
 * Tests how a palette pixel format becomes a logical palette. It has 2^ColorBits entries, and each
 * entry's red, green and blue come from the bit fields at each channel's shift, scaled to 0–255,
 * with the flags left 0. NeedsPalette decides whether a format needs one at all.
 */
#include "view/logical_palette.h"

#include <gtest/gtest.h>

using namespace sferion;

namespace {

// Red in bits 0–2, green in 3–5, blue in 6–7. Index 2 is red field 2 of 7, and 255·2/7 = 72.86 is
// expected as 72, so the scaling truncates. 0x49 has red, green and blue each at field 1, giving
// 36, 36 and 85.
TEST(LogicalPalette, ThreeThreeTwoFormat) {
  PixelFormatDescription format;
  format.Flags = PixelFormatDescription::NeedPalette;
  format.ColorBits = 8;
  format.RedBits = 3, format.RedShift = 0;
  format.GreenBits = 3, format.GreenShift = 3;
  format.BlueBits = 2, format.BlueShift = 6;
  ASSERT_TRUE(NeedsPalette(format));
  const std::vector<PaletteEntry> palette = BuildLogicalPalette(format);
  ASSERT_EQ(256u, palette.size());
  const std::pair<int, PaletteEntry> expected[] = {
      {1, {36, 0, 0, 0}},    {2, {72, 0, 0, 0}},      {8, {0, 36, 0, 0}},
      {0x40, {0, 0, 85, 0}}, {0x49, {36, 36, 85, 0}}, {0xFF, {255, 255, 255, 0}},
  };
  for (const auto& [index, entry] : expected) EXPECT_EQ(entry, palette[index]) << index;
  for (const PaletteEntry& entry : palette) EXPECT_EQ(0, entry.Flags);
}

// A default format needs no palette. In the 4-bit format, index 15 has red 3 of 3 and green 3 of
// 3, so both are 255, while blue, with no bits, stays 0.
TEST(LogicalPalette, TrueColourNeedsNoneAndAChannelWithoutBitsReadsZero) {
  EXPECT_FALSE(NeedsPalette(PixelFormatDescription{}));
  PixelFormatDescription format;
  format.ColorBits = 4;
  format.RedBits = 2, format.RedShift = 0;
  format.GreenBits = 2, format.GreenShift = 2;
  format.BlueBits = 0, format.BlueShift = 4;
  const std::vector<PaletteEntry> palette = BuildLogicalPalette(format);
  ASSERT_EQ(16u, palette.size());
  EXPECT_EQ((PaletteEntry{255, 255, 0, 0}), palette[15]);
}

}  // namespace
