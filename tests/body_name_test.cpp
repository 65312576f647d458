/*
 * Checks EncodeName, which turns UTF-8 text into a TShortName of at most fifteen single-byte
 * characters plus a length, and DecodeName, which turns that back into UTF-8 and reads only the
 * counted bytes.
 */
#include "model/body_name.h"

#include <gtest/gtest.h>

using namespace sferion;

namespace {

TEST(BodyName, CutsToFifteenCharactersOneByteEach) {
  struct Case {
    const char* text;
    const char* kept;
    int length;
  };
  const Case cases[] = {
      {"", "", 0},
      {"Земля", "Земля", 5},
      {"Солнечный ветер!", "Солнечный ветер", 15},  // 16 letters, the 16th dropped
      {"abcdefghijklmnopqrst", "abcdefghijklmno", 15},
      {"abcdefghijklmno", "abcdefghijklmno", 15},
      {"Ёж №1", "Ёж №1", 5},
      {"Étoile", "?toile", 6},  // no É in the code page: its default character
      {"日本", "??", 2},
      {"🌍 Земля", "? Земля", 7},
  };
  // Each character counts once, whatever its UTF-8 width: "🌍 Земля" gives seven, with the globe
  // stored as a single '?'.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TShortName name = EncodeName(c.text);
    EXPECT_EQ(c.length, name.Length);
    EXPECT_EQ(c.kept, DecodeName(name));
  }
}

TEST(BodyName, StoresWindows1251Bytes) {
  const TShortName name = EncodeName("Луна");
  ASSERT_EQ(4, name.Length);
  EXPECT_EQ("\xCB\xF3\xED\xE0", std::string(name.Chars, 4));
}

TEST(BodyName, ReadsOnlyTheLengthsWorthAndAtMostFifteen) {
  TShortName name{3, {'A', 'b', 'c', 'X', 'Y', 'Z', 'q', 'q', 'q', 'q', 'q', 'q', 'q', 'q', 'q'}};
  EXPECT_EQ("Abc", DecodeName(name));
  name.Length = 200;
  // A Length past fifteen is clamped, so all fifteen stored bytes are read rather than 200.
  EXPECT_EQ("AbcXYZqqqqqqqqq", DecodeName(name));
  name = {1, {'\x98'}};  // the one byte the code page leaves undefined
  EXPECT_EQ("\xEF\xBF\xBD", DecodeName(name));
}

}  // namespace
