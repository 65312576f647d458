/*
 * Tests turning the body table into text and back. RowsFromText reads pasted tab-separated lines
 * under the user's decimal separator. It returns either a TableState of texts and colours or a
 * RowsTextError giving the kind, line, field count, column and text at fault. RowsText writes a
 * copy as one line per body, colour first. ExactRowsText and RowsFromExactText carry rows together
 * with their kept float values. The paste cases run through one parameterised test, and a sweep of
 * many cell texts over both separators and every number column checks that a paste accepts or
 * refuses a text exactly as ReadCell does for a typed cell.
 */
#include "data/table_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/body_name.h"
#include "model/colour.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

// What a pasted row should hold: its colour and the texts of the name and the numbers.
struct Pasted {
  // Expected packed colour: 0 where the line has no colour field or a blank one. Red is the low
  // byte, so "#0000ff" is expected as 0xFF0000.
  TColor Color;
  // The name and the eight number texts, matched against table columns 1 to ColumnCount - 1.
  // Column 0, which a line's leading colour field fills, is checked through Colors instead.
  std::array<std::string, ColumnCount - 1> Texts;
};

// One paste: the text, the user's decimal separator, and either the rows it must give or the error
// it must fail with. Rows stays empty when Error is set.
struct PasteCase {
  const char* Name;
  std::string Text;
  std::string Separator;
  std::vector<Pasted> Rows;  // when it pastes
  std::optional<RowsTextError> Error;
};

// gtest prints a failing parameter with this, so a case shows by its name rather than as raw
// bytes.
void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.Name; }

// A paste keeps each field's text as written, so a zero stays "0" rather than a formatted number.
const std::array<std::string, 9> Sun = {"Солнце", "1.99E+030", "6.96E+008", "0", "0", "0", "0", "0", "0"};
const std::string SunLine = "Солнце\t1.99E+030\t6.96E+008\t0\t0\t0\t0\t0\t0";
const std::array<std::string, 9> Earth = {"Земля", "5.97E+024", "6.37E+006", "1.50E+011", "0",
                                          "0",     "0",         "2.98E+004", "0"};
const std::string EarthLine = "Земля\t5.97E+024\t6.37E+006\t1.50E+011\t0\t0\t0\t2.98E+004\t0";

// Fields matters only for FieldCount, and Column and Text for NotANumber and NotAColour; the
// defaults stand for whatever the kind does not use.
RowsTextError ErrorOf(RowsTextError::Kind what, std::size_t line, std::size_t fields = 0, int column = 0,
                      std::string text = {}) {
  RowsTextError error;
  error.What = what;
  error.Line = line;
  error.Fields = fields;
  error.Column = column;
  error.Text = std::move(text);
  return error;
}

const PasteCase PasteCases[] = {
    {"NineFieldsAreANameAndEightNumbers", SunLine, ".", {{0, Sun}}, {}},
    {"TenFieldsStartWithTheColour", "#ff8000\t" + EarthLine, ".", {{PackColor(255, 128, 0), Earth}}, {}},
    {"AColourInCapitals", "#FF8000\t" + SunLine, ".", {{PackColor(255, 128, 0), Sun}}, {}},
    {"ABlankColourIsBlack", "\t" + SunLine + "\n \t" + EarthLine, ".", {{0, Sun}, {0, Earth}}, {}},
    {"LinesWithAndWithoutAColourMix", SunLine + "\n#0000ff\t" + EarthLine, ".", {{0, Sun}, {0xFF0000, Earth}}, {}},
    {"CrLfAndATrailingEmptyLine", SunLine + "\r\n" + EarthLine + "\r\n\r\n", ".", {{0, Sun}, {0, Earth}}, {}},
    {"BlankLinesAndEmptySpreadsheetRowsArePassedOver",
     "\n" + SunLine + "\n\t\t\t\t\t\t\t\t\n  \n" + EarthLine + "\n",
     ".",
     {{0, Sun}, {0, Earth}},
     {}},
    {"AByteOrderMarkFirst", "\xEF\xBB\xBF" + SunLine, ".", {{0, Sun}}, {}},
    {"EmptyCellsStayEmpty", "Пустое\t\t1\t  \t\t\t\t\t", ".", {{0, {"Пустое", "", "1", "", "", "", "", "", ""}}}, {}},
    {"AnEmptyNameStaysEmpty", "\t1\t1\t1\t1\t1\t1\t1\t1", ".", {{0, {"", "1", "1", "1", "1", "1", "1", "1", "1"}}}, {}},
    {"TheUsersCommaIsKept",
     "А\t1,5E+11\t2\t3\t4\t5\t6\t7\t-8,25",
     ",",
     {{0, {"А", "1,5E+11", "2", "3", "4", "5", "6", "7", "-8,25"}}},
     {}},
    {"APointBecomesTheUsersComma",
     "А\t1.5E+11\t2\t3\t4\t5\t6\t7\t-8.25",
     ",",
     {{0, {"А", "1,5E+11", "2", "3", "4", "5", "6", "7", "-8,25"}}},
     {}},
    {"ACommaBecomesTheUsersPoint",
     "А\t1,5E+11\t2\t3\t4\t5\t6\t7\t  INF",
     ".",
     {{0, {"А", "1.5E+11", "2", "3", "4", "5", "6", "7", "  INF"}}},
     {}},
    {"NothingButBlankLines", "\r\n\t\t\n   \n", ".", {}, ErrorOf(RowsTextError::NoRows, 0)},
    {"NothingAtAll", "", ".", {}, ErrorOf(RowsTextError::NoRows, 0)},
    {"PlainText", "Солнце и Земля", ".", {}, ErrorOf(RowsTextError::FieldCount, 1, 1)},
    {"TooManyColumns", SunLine + "\t1\t2", ".", {}, ErrorOf(RowsTextError::FieldCount, 1, 11)},
    {"TooFewColumns", "Солнце\t1\t2\t3\t4\t5\t6\t7", ".", {}, ErrorOf(RowsTextError::FieldCount, 1, 8)},
    {"ALaterBadLineCountsTheBlankOnes",
     SunLine + "\n\n" + EarthLine + "\tлишнее\tещё",
     ".",
     {},
     ErrorOf(RowsTextError::FieldCount, 3, 11)},
    {"AHeaderIsNoNumbers",
     "Название\tМасса (кг)\tРадиус (м)\tX (м)\tY (м)\tZ (м)\tVx (м/с)\tVy (м/с)\tVz (м/с)\n" + SunLine,
     ".",
     {},
     ErrorOf(RowsTextError::NotANumber, 1, 0, 2, "Масса (кг)")},
    {"ALastNumberThatIsNone",
     "А\t1\t2\t3\t4\t5\t6\t7\t8 м/с/с",
     ".",
     {},
     ErrorOf(RowsTextError::NotANumber, 1, 0, 9, "8 м/с/с")},
    {"UnitsAsTheCellsTakeThem",
     "Солнце\t1 Msun\t1 R☉\t0,5 au\t-2 km\t0\t5 km/s\t1,5 м/с\t1 au/d",
     ".",
     {{0, {"Солнце", "1 Msun", "1 R☉", "0,5 au", "-2 km", "0", "5 km/s", "1,5 м/с", "1 au/d"}}},
     {}},
    {"BothSeparatorsInOneNumber",
     "А\t1,234.5\t2\t3\t4\t5\t6\t7\t8",
     ".",
     {},
     ErrorOf(RowsTextError::NotANumber, 1, 0, 2, "1,234.5")},
    {"ANameWhereTheColourGoes", "Солнце\t" + SunLine, ".", {}, ErrorOf(RowsTextError::NotAColour, 1, 0, 0, "Солнце")},
    {"AColourOfThreeDigits", "#f80\t" + SunLine, ".", {}, ErrorOf(RowsTextError::NotAColour, 1, 0, 0, "#f80")},
};

class RowsFromTextTest : public testing::TestWithParam<PasteCase> {};

// An expected error is compared field by field. Expected rows are compared by colour and text, and
// every pasted cell must have no kept value, so that on OK it is read from its text like a typed
// cell.
TEST_P(RowsFromTextTest, ReadsRowsOrSaysWhyNot) {
  const PasteCase& c = GetParam();
  const auto result = RowsFromText(c.Text, c.Separator);
  if (c.Error) {
    const auto* error = std::get_if<RowsTextError>(&result);
    ASSERT_NE(nullptr, error) << "the text was taken for rows";
    EXPECT_EQ(c.Error->What, error->What);
    EXPECT_EQ(c.Error->Line, error->Line);
    EXPECT_EQ(c.Error->Fields, error->Fields);
    EXPECT_EQ(c.Error->Column, error->Column);
    EXPECT_EQ(c.Error->Text, error->Text);
    return;
  }
  const auto* rows = std::get_if<TableState>(&result);
  // The streamed std::get runs only when the assertion fails, that is when the result holds the
  // error, so it names the kind that wrongly refused the paste.
  ASSERT_NE(nullptr, rows) << "error kind " << std::get<RowsTextError>(result).What;
  ASSERT_EQ(c.Rows.size(), rows->Rows.size());
  ASSERT_EQ(c.Rows.size(), rows->Colors.size());
  for (std::size_t r = 0; r < c.Rows.size(); ++r) {
    EXPECT_EQ(c.Rows[r].Color, rows->Colors[r]) << "row " << r;
    for (std::size_t k = 0; k < c.Rows[r].Texts.size(); ++k) {
      EXPECT_EQ(c.Rows[r].Texts[k], rows->Rows[r].Texts[k + 1]) << "row " << r << ", column " << k + 1;
      EXPECT_FALSE(rows->Rows[r].Kept[k + 1]) << "a pasted text is read at OK as a typed one";
    }
  }
}

// Each case's Name becomes the test's name, so the names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(TableText, RowsFromTextTest, testing::ValuesIn(PasteCases),
                         [](const testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.Name); });

// A pasted field is taken when a typed cell of its column takes it, kept as it was typed, and
// refused for the reason the cell gives; besides, a plain number in the other of "." and ","
// is taken in the user's, as a spreadsheet of another locale writes it.
TEST(TableText, APasteTakesWhatATypedCellTakes) {
  // Each '#' is replaced by the user's separator, so a pattern is tried under both "." and ",".
  // The list mixes units, broken exponents, values beyond float range, signed zero, and NaN and
  // infinity forms.
  const char* texts[] = {
      "1 Msun",    "1000 M☉", "0.0015 au",  "0,0015 au", "5 km/s",   "-3 R_earth", "1#5",    "1e",
      ".",         ".e5",     "1e999",      "1e4933",    "-0",       "  INF",      "nan",    "1 kg",
      "1 au",      "5 km/s",  "nan kg",     "inf Msun",  "1e kg",    ". au",       "1e+ km", "1e999 kg",
      "1e30 Msun", "1e39 m",  "-1e999 m/s", "abc",       "1 parsec", "1#5#5",      "1 au/d", "2 t",
  };
  for (std::string_view user : {".", ","})
    for (int column = FirstNumberColumn; column < ColumnCount; ++column)
      for (const char* pattern : texts) {
        std::string text = pattern;
        for (char& c : text)
          if (c == '#') c = user[0];
        SCOPED_TRACE(text + " in column " + std::to_string(column) + " under '" + std::string(user) + "'");
        // The line has ten fields: a blank colour, the name "Тело", and "0" in every number column
        // except the one under test.
        std::array<std::string, ColumnCount> fields;
        fields.fill("0");
        fields[0] = "";
        fields[1] = "Тело";
        fields[static_cast<std::size_t>(column)] = text;
        std::string line = fields[0];
        for (std::size_t k = 1; k < fields.size(); ++k) line += "\t" + fields[k];
        const auto pasted = RowsFromText(line, user);
        // The paste must agree with this typed reading. A taken text stays verbatim; a refused one
        // gives NotANumber with the same fault. The one exception is a plain number written with
        // the other separator, which the paste accepts in the user's form.
        const std::variant<float, TCellFault> typed = ReadCell(text, column, user);
        const std::string_view other = user == "." ? "," : ".";
        if (std::holds_alternative<float>(typed)) {
          ASSERT_TRUE(std::holds_alternative<TableState>(pasted)) << "a typed cell takes it, a paste does not";
          EXPECT_EQ(text, std::get<TableState>(pasted).Rows[0].Texts[static_cast<std::size_t>(column)]);
        } else if (IsNumberText(text, other)) {
          ASSERT_TRUE(std::holds_alternative<TableState>(pasted)) << "a plain number in the other separator";
          std::string inUsers = text;
          // The first occurrence of the other separator becomes the user's, so "1.5" pasted under
          // "," is expected back as "1,5", which CellValue must then read.
          inUsers[inUsers.find(other[0])] = user[0];
          EXPECT_EQ(inUsers, std::get<TableState>(pasted).Rows[0].Texts[static_cast<std::size_t>(column)]);
          EXPECT_TRUE(CellValue(inUsers, column, user).has_value());
        } else {
          ASSERT_TRUE(std::holds_alternative<RowsTextError>(pasted)) << "a typed cell refuses it, a paste does not";
          const RowsTextError& error = std::get<RowsTextError>(pasted);
          EXPECT_EQ(RowsTextError::NotANumber, error.What);
          EXPECT_EQ(column, error.Column);
          EXPECT_EQ(text, error.Text);
          EXPECT_TRUE(std::get<TCellFault>(typed) == error.Fault);
        }
      }
  // A plain number in the other separator, which a typed cell refuses, pastes in the user's.
  const auto other = RowsFromText("А\t1.5\t0\t0\t0\t0\t0\t0\t0", ",");
  ASSERT_TRUE(std::holds_alternative<TableState>(other));
  // Texts[2] is the mass column, and its point has been turned into the user's comma.
  EXPECT_EQ("1,5", std::get<TableState>(other).Rows[0].Texts[2]);
}

// Both rows are filled with the point separator. The Earth has -0 for y, 1.125 for z and negative
// infinity for its third velocity, which show how such values are written. Its colour carries a
// high byte of 0x7F that a copy must drop.
TableState SolarRows() {
  TAstrel sun = MakeBody(1.989e30f, {0, 0, 0}, {0, 0, 0}, 6.96e8f);
  sun.Name = EncodeName("Солнце");
  TAstrel earth = MakeBody(5.9736e24f, {1.4511264768e10f, -0.0f, 1.125f}, {0, 29780.5f, -INFINITY}, 6.371e6f);
  earth.Name = EncodeName("Земля");
  TableState rows;
  rows.Rows = {FilledRow(sun, "."), FilledRow(earth, ".")};
  rows.Colors = {PackColor(255, 220, 80), PackColor(70, 130, 255) | 0x7F000000};
  return rows;
}

TEST(TableText, ColoursAreWrittenRedFirst) {
  EXPECT_EQ("#123456", ColourText(PackColor(0x12, 0x34, 0x56)));
  EXPECT_EQ("#ff0000", ColourText(0x7F0000FF));  // the high byte is never drawn, nor written
  EXPECT_EQ(PackColor(0xAB, 0xCD, 0xEF), ColourFromText("#abcdef"));
  EXPECT_EQ(PackColor(0xAB, 0xCD, 0xEF), ColourFromText("#ABCDEF"));
  for (const char* text : {"abcdef", "#abcde", "#abcdefa", "#abcdeg", "# bcdef", "#+bcdef", ""})
    EXPECT_FALSE(ColourFromText(text)) << text;
}

TEST(TableText, ACopyIsOneLineABodyInTheTablesOrder) {
  // Each line ends in a newline. The Earth's 1.4511264768e10 is written as 1.45E+010, -0 keeps its
  // sign as -0.00E+000, and the colour 0x7F4682FF loses its high byte to become #4682ff.
  EXPECT_EQ(
      "#ffdc50\tСолнце\t1.99E+030\t6.96E+008\t0.00E+000\t0.00E+000\t0.00E+000\t0.00E+000\t0.00E+000\t0.00E+000\n"
      "#4682ff\tЗемля\t5.97E+024\t6.37E+006\t1.45E+010\t-0.00E+000\t1.13E+000\t0.00E+000\t2.98E+004\t -INF\n",
      RowsText(SolarRows()));
  // An empty table copies as an empty string, with no newline.
  EXPECT_EQ("", RowsText({}));
}

// Pasted back, a copy gives the rows it was made of, as texts: the program's own number
// texts, "-0.00E+000" and " -INF" included, read back; the colour comes without its high
// byte.
TEST(TableText, ACopyPastesBackAsTheSameTexts) {
  const TableState rows = SolarRows();
  // The copy is read back under ".", the separator its rows were filled with.
  const auto pasted = RowsFromText(RowsText(rows), ".");
  ASSERT_TRUE(std::holds_alternative<TableState>(pasted));
  const TableState& back = std::get<TableState>(pasted);
  ASSERT_EQ(2u, back.Rows.size());
  for (std::size_t r = 0; r < 2; ++r)
    for (int c = 1; c < ColumnCount; ++c) EXPECT_EQ(rows.Rows[r].Texts[c], back.Rows[r].Texts[c]);
  // Colours come back without the high byte, so the Earth's is plain PackColor(70, 130, 255).
  EXPECT_EQ((std::vector<TColor>{PackColor(255, 220, 80), PackColor(70, 130, 255)}), back.Colors);
}

// The exact form must keep the rows' kept floats bit for bit: a NaN, an emptied kept value beside
// its typed text, and a freshly added row with nothing in it.
TEST(TableText, TheExactFormKeepsEveryBit) {
  TableState rows = SolarRows();
  // A NaN in the Sun's radius, compared further down by bits because a NaN never equals itself.
  rows.Rows[0].Kept[3] = std::numeric_limits<float>::quiet_NaN();
  rows.Rows[1].Kept[4].reset();  // typed: the text is what counts
  rows.Rows[1].Texts[4] = "1.45e10";
  rows.Rows.push_back(TableRow());  // a row just added, nothing in it
  rows.Colors.push_back(0);
  const std::string exact = ExactRowsText(rows);
  const std::optional<TableState> back = RowsFromExactText(exact);
  ASSERT_TRUE(back);
  ASSERT_EQ(3u, back->Rows.size());
  EXPECT_EQ(rows.Colors, back->Colors);
  for (std::size_t r = 0; r < 3; ++r) {
    for (int c = 1; c < ColumnCount; ++c) EXPECT_EQ(rows.Rows[r].Texts[c], back->Rows[r].Texts[c]);
    for (int c = FirstNumberColumn; c < ColumnCount; ++c) {
      ASSERT_EQ(rows.Rows[r].Kept[c].has_value(), back->Rows[r].Kept[c].has_value()) << r << ", " << c;
      if (rows.Rows[r].Kept[c]) {
        // Bits rather than values, so that a NaN matches itself and -0 is told from +0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*rows.Rows[r].Kept[c]),
                  std::bit_cast<std::uint32_t>(*back->Rows[r].Kept[c]));
      }
    }
  }
}

TEST(TableText, ATabOrLineBreakInANameDoesNotSplitTheRow) {
  TableState rows = SolarRows();
  rows.Rows[0].Texts[1] = "a\tb\nc\rd";
  const auto pasted = RowsFromText(RowsText(rows), ".");
  ASSERT_TRUE(std::holds_alternative<TableState>(pasted));
  // Each tab, newline and carriage return in a name becomes a space in the copy, which keeps the
  // line at ten fields.
  EXPECT_EQ("a b c d", std::get<TableState>(pasted).Rows[0].Texts[1]);
  const std::optional<TableState> exact = RowsFromExactText(ExactRowsText(rows));
  ASSERT_TRUE(exact);
  // The exact form also keeps both rows apart and carries the name with spaces in place of the
  // breaks.
  EXPECT_EQ(2u, exact->Rows.size());
  EXPECT_EQ("a b c d", exact->Rows[0].Texts[1]);
}

TEST(TableText, OnlyTheExactFormReadsAsExact) {
  const TableState rows = SolarRows();
  std::string exact = ExactRowsText(rows);
  // A plain copy, an empty text, a bare pasted line, and exact text followed by anything else must
  // all be refused.
  for (const std::string& text : {RowsText(rows), std::string(), SunLine, exact + "x\n"})
    EXPECT_FALSE(RowsFromExactText(text)) << text;
  exact.replace(exact.find("\t00"), 3, "\tzz");  // the colour's packed value no longer hexadecimal
  EXPECT_FALSE(RowsFromExactText(exact));
}

}  // namespace
