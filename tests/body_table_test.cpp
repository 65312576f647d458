/*
 * Checks how a body becomes a row of ten cell texts and back. The cells are a blank first cell,
 * the name, then mass, radius, position x, y, z and velocity x, y, z, each number shown to three
 * significant digits with the given decimal separator. FilledRow also keeps each number's exact
 * value beside its text, so an untouched row commits to the same bytes, while an edited cell is
 * read from its rounded text. Rows compare by bits, BodiesFromRows names the first bad cell, and
 * loading refuses more than 254 bodies.
 */
#include "data/body_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "data/load_save.h"
#include "data/number_text.h"
#include "model/body_name.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

TEST(BodyTable, ARowShowsTheBodyAsText) {
  TAstrel body = MakeBody(5.9736e24f, {1.496e11f, -0.0f, 1.125f}, {0, 29780, -INFINITY}, 6.371e6f);
  body.Name = EncodeName("Земля");
  const RowTexts row = RowFromBody(body, ",");
  // 1.125 shows as 1,13E+000, -0 keeps its minus sign, and an infinity shows as INF with its sign,
  // five characters wide.
  const RowTexts expected = {" ",          "Земля",     "5,97E+024", "6,37E+006", "1,50E+011",
                             "-0,00E+000", "1,13E+000", "0,00E+000", "2,98E+004", " -INF"};
  EXPECT_EQ(expected, row);
  body.Name = EncodeName("");
  EXPECT_EQ(" ", RowFromBody(body, ",")[1]);
}

TEST(BodyTable, ARowBecomesABodyRoundedToItsText) {
  // A twenty-letter name is cut to fifteen when encoded, and INF reads back as infinity.
  const RowTexts row = {" ", "Двадцать символов!!!", "5.97E+024", "1", "2", "3", "4", "5", "6", "  INF"};
  const TAstrel body = BodyFromRow(row, 0x123456, ".");
  EXPECT_EQ(0x123456, body.Color);
  EXPECT_EQ("Двадцать символ", DecodeName(body.Name));
  EXPECT_EQ(5.97e24f, body.M);
  EXPECT_EQ(3.0f, body.P.Y);
  EXPECT_TRUE(std::isinf(body.V.Z));
  // Showing and reading back again changes nothing more.
  EXPECT_EQ(RowFromBody(body, "."), RowFromBody(BodyFromRow(RowFromBody(body, "."), 0x123456, "."), "."));
}

// What the user has not edited passes exactly; an edited cell is read from its text.
TEST(BodyTable, AFilledRowKeepsItsValuesUntilACellIsEdited) {
  TAstrel body = MakeBody(5.9736e24f, {1.4511264768e10f, -0.0f, 1.125f}, {0, 29780.5f, -INFINITY}, 6.371e6f);
  body.Name = EncodeName("Земля");
  TableRow row = FilledRow(body, ".");
  EXPECT_EQ(RowFromBody(body, "."), row.Texts);
  TAstrel committed = BodyFromRow(row, 0, ".");
  EXPECT_EQ(0, std::memcmp(&body, &committed, sizeof body));

  // With the kept value gone, the cell is read from its text, so 1.4511264768e10 commits as
  // 1.45e10.
  row.Kept[4].reset();  // the user typed into the x cell, which reads 1.45E+010
  committed = BodyFromRow(row, 0, ".");
  EXPECT_EQ(1.45e10f, committed.P.X);
  committed.P.X = body.P.X;
  EXPECT_EQ(0, std::memcmp(&body, &committed, sizeof body));
}

// Rows are alike when their texts are and their kept values have the same bits: a kept
// not-a-number is no change, a kept -0 is not a kept 0.
TEST(BodyTable, RowsAreAlikeToTheBit) {
  TableRow row(RowTexts{" ", "А", "NAN", "0", "1", "1", "1", "1", "1", "1"});
  // A kept not-a-number still equals itself, since rows compare bits rather than using float
  // equality.
  row.Kept[2] = NAN;
  row.Kept[3] = 0.0f;
  EXPECT_EQ(row, row);
  TableRow other = row;
  other.Kept[3] = -0.0f;
  EXPECT_NE(row, other);
  other = row;
  other.Kept[4] = 1.0f;
  EXPECT_NE(row, other);
  other = row;
  other.Texts[1] = "Б";
  EXPECT_NE(row, other);
}

TEST(BodyTable, TheFirstBadCellInReadingOrder) {
  const RowTexts good = {" ", "А", "1", "1", "1", "1", "1", "1", "1", "1"};
  RowTexts late = good, early = good;
  late[9] = "x";
  // Rows are read before columns: row 1 column 9 is reported ahead of row 2 column 2.
  early[2] = "";
  EXPECT_EQ(2u, BodiesFromRows({good, good}, {0, 0}, ".").size());
  try {
    BodiesFromRows({good, late, early}, {0, 0, 0}, ".");
    ADD_FAILURE() << "a bad cell was accepted";
  } catch (const BadCellError& bad) {
    EXPECT_EQ(1u, bad.Row);
    EXPECT_EQ(9, bad.Column);
    EXPECT_STREQ("'x' is not a valid floating point value", bad.what());
  }
}

TEST(LoadSave, RefusesMoreBodiesThanTheTableTakesAndKeepsFilesOnBadCells) {
  const TemporaryFolder folder("loadsave");
  const std::string many = folder / "many.nb", kept = folder / "kept.nb";
  WriteInitialData(many, TObserver{}, TAstrels(255, MakeBody(1, {})));
  try {
    LoadInitialData(many);
    ADD_FAILURE() << "255 bodies loaded";
  } catch (const InOutError& error) {
    EXPECT_STREQ("The file holds 255 bodies; at most 254 can be loaded", error.what());
  }
  WriteInitialData(many, TObserver{}, TAstrels(254, MakeBody(1, {})));
  EXPECT_EQ(254u, LoadInitialData(many).Bodies.size());
  // A source without end is refused at its 255th record, not read until memory runs out.
  try {
    // An endless stream is refused once it reaches the 255th record.
    LoadInitialData("/dev/zero");
    ADD_FAILURE() << "an endless source loaded";
  } catch (const InOutError& error) {
    EXPECT_STREQ("The file holds more than 254 bodies; at most 254 can be loaded", error.what());
  }

  WriteInitialData(kept, TObserver{}, TAstrels(3, MakeBody(7, {})));
  const RowTexts bad = {" ", "А", "1", "1", "1", "1", "1", "1", "1", "oops"};
  // The bad last cell makes the save throw, and the file written before still holds its three
  // bodies.
  EXPECT_THROW(SaveInitialData(kept, TObserver{}, {bad}, {0}, "."), ConvertError);
  EXPECT_EQ(3u, ReadInitialData(kept).Bodies.size());
}

}  // namespace
