// The body table without a window: cells typed with and without units, the values filled
// cells keep, colours, pastes, the limit on rows, and every kind of step undone and done
// again, with what the table tells whoever shows it.
#include "data/body_table_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "data/table_text.h"
#include "model/astronomical_units.h"
#include "model/body_name.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

TAstrel Named(const char* name, float m, TColor color) {
  TAstrel body = MakeBody(m, {1.4511264768e10f, -0.0f, 1.125f}, {4, 29780.5f, -6}, 6.371e6f);
  body.Name = EncodeName(name);
  body.Color = color;
  return body;
}

// Two bodies whose numbers the table's texts round: a kept value shows in every comparison.
TAstrels TwoBodies() { return {Named("А", 5.9736e24f, 0x0000FF), Named("Б", 1.125f, 0x00FF00)}; }

TableRow EmptyRow() { return TableRow(); }

// A table opened on TwoBodies(), telling `changes` of what it does.
struct Opened {
  Opened() {
    table.SetListener([this](const TTableChange& change) { changes.push_back(change); });
    table.Open(TwoBodies(), ".");
    changes.clear();
  }
  TBodyTable table;
  std::vector<TTableChange> changes;
};

TEST(BodyTableModel, AnOpenedTableGivesBackItsBodiesToTheBitWithNoHistory) {
  TAstrels bodies = TwoBodies();
  bodies[1].M = std::numeric_limits<float>::quiet_NaN();
  bodies[1].V.Z = -INFINITY;
  TBodyTable table;
  std::vector<TTableChange> changes;
  table.SetListener([&](const TTableChange& change) { changes.push_back(change); });
  table.Open(bodies, ",");
  EXPECT_EQ(2, table.RowCount());
  EXPECT_EQ("5,97E+024", table.Row(0).Texts[2]);
  EXPECT_EQ((std::vector<TColor>{0x0000FF, 0x00FF00}), table.Colors());
  EXPECT_TRUE(SameBits(bodies, table.Bodies(",")));
  EXPECT_EQ(0, table.History().Count());
  EXPECT_EQ((std::vector<TTableChange>{{TTableChange::AllRows}, {TTableChange::HistoryChanged}}), changes);

  // Opened again on other bodies, the earlier history is gone: its steps were for other rows.
  table.Remove("удаление тела", 0, 1);
  table.Open(TwoBodies(), ".");
  EXPECT_EQ(0, table.History().Count());
  EXPECT_FALSE(table.Undo());
  EXPECT_TRUE(SameBits(TwoBodies(), table.Bodies(".")));
}

// A text closed into a cell: what OK then commits, or the message it refuses with.
struct CellCase {
  const char* name;
  int column;
  std::string text;
  bool typed;
  bool step;          // whether the edit is a step of the history
  float value;        // what the cell commits as; unused where `error` is set
  std::string error;  // the message OK refuses the table with
};

void PrintTo(const CellCase& c, std::ostream* out) { *out << c.name; }

class CellEditTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellEditTest, CommitsTheCellOrNamesItsColumn) {
  const CellCase& c = GetParam();
  Opened opened;
  TBodyTable& table = opened.table;
  EXPECT_EQ(c.step, table.EditCell("правка ячейки\nправку ячейки", 1, c.column, c.text, c.typed));
  EXPECT_EQ(c.text, table.Row(1).Texts[static_cast<std::size_t>(c.column)]);
  EXPECT_EQ(c.step ? 1 : 0, table.History().Count());
  if (c.step)
    EXPECT_EQ((std::vector<TTableChange>{{TTableChange::CellChanged, 1, 1, c.column}, {TTableChange::HistoryChanged}}),
              opened.changes);
  else
    EXPECT_TRUE(opened.changes.empty());

  if (!c.error.empty()) {
    try {
      table.Bodies(".");
      FAIL() << "the table commits with a bad cell";
    } catch (const BadCellError& bad) {
      EXPECT_EQ(1u, bad.Row);
      EXPECT_EQ(c.column, bad.Column);
      EXPECT_EQ(c.error, bad.what());
    }
    return;
  }
  const TAstrels bodies = table.Bodies(".");
  const float values[] = {bodies[1].M,   bodies[1].R,   bodies[1].P.X, bodies[1].P.Y,
                          bodies[1].P.Z, bodies[1].V.X, bodies[1].V.Y, bodies[1].V.Z};
  EXPECT_EQ(Bits(c.value), Bits(values[c.column - FirstNumberColumn]));
  EXPECT_TRUE(SameBits({TwoBodies()[0]}, {bodies[0]}));  // the row left alone passes exactly
}

INSTANTIATE_TEST_SUITE_P(
    BodyTableModel, CellEditTest,
    testing::Values(
        CellCase{"APlainNumber", 2, "42", true, true, 42.0f, ""},
        // Typed back to the text it showed, the cell says what the user wrote: 1.45E+010,
        // not the 1.4511264768e10 it was filled from.
        CellCase{"TypedBackToItsOwnText", 4, "1.45E+010", true, true, 1.45e10f, ""},
        // Closed untouched, it keeps the value it was filled from.
        CellCase{"ClosedUntouched", 4, "1.45E+010", false, false, 1.4511264768e10f, ""},
        CellCase{"AstronomicalUnitsInAPlace", 4, "1 au", true, true, 1.495978707e11f, ""},
        CellCase{"KilometresASecondInAVelocity", 8, "29.78 km/s", true, true, 29780.0f, ""},
        CellCase{"SunsInTheMass", 2, "1 M☉", true, true, static_cast<float>(SunMass), ""},
        CellCase{"TheUsersSeparatorOnly", 3, "6,5", true, true, 0, "'6,5' is not a valid floating point value"},
        CellCase{"AMassInAPlace", 4, "5 kg", true, true, 0,
                 "'5 kg' is not a valid floating point value: the column \"X (м)\" takes a length, not a mass"},
        CellCase{"ASpeedInTheMass", 2, "3 km/s", true, true, 0,
                 "'3 km/s' is not a valid floating point value: the column \"Масса (кг)\" takes a mass, not a speed"},
        CellCase{"AnEmptyCell", 9, "", true, true, 0, "'' is not a valid floating point value"}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST(BodyTableModel, TheNameCommitsAsTyped) {
  Opened opened;
  ASSERT_TRUE(opened.table.EditCell("правка ячейки\nправку ячейки", 0, 1, "Луна", true));
  EXPECT_EQ("Луна", DecodeName(opened.table.Bodies(".")[0].Name));
}

// The first bad cell from the top is the one OK shows, whatever else is wrong below it.
TEST(BodyTableModel, TheFirstBadCellFromTheTopIsReported) {
  Opened opened;
  TBodyTable& table = opened.table;
  table.EditCell("правка ячейки", 1, 3, "x", true);
  table.EditCell("правка ячейки", 0, 9, "y", true);
  table.EditCell("правка ячейки", 0, 5, "z", true);
  try {
    table.Bodies(".");
    FAIL() << "the table commits with bad cells";
  } catch (const BadCellError& bad) {
    EXPECT_EQ(0u, bad.Row);
    EXPECT_EQ(5, bad.Column);
  }
}

// An undone edit gives the cell back the exact value it was filled from; done again, the
// cell says what the user typed.
TEST(BodyTableModel, AnUndoneEditKeepsTheFilledValueAgain) {
  Opened opened;
  TBodyTable& table = opened.table;
  const TableState before = table.State();
  ASSERT_TRUE(table.EditCell("правка ячейки\nправку ячейки", 0, 2, "5.97E+024", true));
  EXPECT_EQ(5.97e24f, table.Bodies(".")[0].M);
  EXPECT_EQ(TTableFocus({0, 1, 2}), table.Undo());
  EXPECT_TRUE(table.State() == before);
  EXPECT_TRUE(SameBits(TwoBodies(), table.Bodies(".")));
  EXPECT_EQ(TTableFocus({0, 1, 2}), table.Redo());
  EXPECT_EQ(5.97e24f, table.Bodies(".")[0].M);
}

TEST(BodyTableModel, AColourIsAStepOnlyWhenItChanges) {
  Opened opened;
  TBodyTable& table = opened.table;
  EXPECT_FALSE(table.SetColour("выбор цвета", 1, 0x00FF00));
  EXPECT_EQ(0, table.History().Count());
  EXPECT_TRUE(table.SetColour("выбор цвета", 1, 0x123456));
  EXPECT_EQ((std::vector<TColor>{0x0000FF, 0x123456}), table.Colors());
  EXPECT_EQ(0x123456, table.Bodies(".")[1].Color);
  EXPECT_EQ((std::vector<TTableChange>{{TTableChange::ColourChanged, 1, 1}, {TTableChange::HistoryChanged}}),
            opened.changes);
}

// Every kind of step: made, undone, done again, with the name the menu shows, where the user
// is taken, and what the table tells whoever shows it.
struct StepCase {
  const char* name;
  std::function<void(TBodyTable&)> edit;
  const char* what;
  int rowsAfter;
  std::optional<TTableFocus> undoShows;
  std::optional<TTableFocus> redoShows;  // a redo after an undo; the edit itself shows nothing
  std::vector<TTableChange> undoTells;   // before the history's own change
};

TableState Filled(const TAstrels& bodies) {
  TableState state;
  for (const TAstrel& body : bodies) {
    state.Rows.push_back(FilledRow(body, "."));
    state.Colors.push_back(body.Color);
  }
  return state;
}

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class StepTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepTest, IsUndoneAndDoneAgain) {
  const StepCase& c = GetParam();
  Opened opened;
  TBodyTable& table = opened.table;
  const TableState before = table.State();
  c.edit(table);
  const TableState after = table.State();
  EXPECT_EQ(c.rowsAfter, table.RowCount());
  EXPECT_FALSE(before == after);
  ASSERT_EQ(1, table.History().Count());
  EXPECT_STREQ(c.what, table.History().UndoWhat());
  EXPECT_EQ(nullptr, table.History().RedoWhat());

  opened.changes.clear();
  EXPECT_EQ(c.undoShows, table.Undo());
  EXPECT_TRUE(table.State() == before);
  std::vector<TTableChange> told = c.undoTells;
  told.push_back({TTableChange::HistoryChanged});
  EXPECT_EQ(told, opened.changes);
  EXPECT_EQ(nullptr, table.History().UndoWhat());
  EXPECT_STREQ(c.what, table.History().RedoWhat());

  EXPECT_EQ(c.redoShows, table.Redo());
  EXPECT_TRUE(table.State() == after);
  EXPECT_EQ(c.redoShows, (table.Undo(), table.Redo()));
  EXPECT_TRUE(table.State() == after);
  EXPECT_EQ(1, table.History().Count());
}

INSTANTIATE_TEST_SUITE_P(
    BodyTableModel, StepTest,
    testing::Values(StepCase{"Cell",
                             [](TBodyTable& t) { t.EditCell("правка ячейки\nправку ячейки", 1, 6, "42", true); },
                             "правка ячейки\nправку ячейки",
                             2,
                             TTableFocus{1, 1, 6},
                             TTableFocus{1, 1, 6},
                             {{TTableChange::CellChanged, 1, 1, 6}}},
                    StepCase{"Add",
                             [](TBodyTable& t) {
                               t.Insert("добавление тела", t.RowCount(), {{EmptyRow()}, {}});
                             },
                             "добавление тела",
                             3,
                             TTableFocus{1},
                             TTableFocus{2, 1},
                             {{TTableChange::RowsRemoved, 2, 1}}},
                    StepCase{"Delete",
                             [](TBodyTable& t) { t.Remove("удаление тела", 0, 1); },
                             "удаление тела",
                             1,
                             TTableFocus{0, 1},
                             TTableFocus{0},
                             {{TTableChange::RowsInserted, 0, 1}}},
                    StepCase{"Colour",
                             [](TBodyTable& t) { t.SetColour("выбор цвета", 0, 0xFF0000); },
                             "выбор цвета",
                             2,
                             TTableFocus{0},
                             TTableFocus{0},
                             {{TTableChange::ColourChanged, 0, 1}}},
                    StepCase{"Load",
                             [](TBodyTable& t) { t.Replace("загрузка\nзагрузку", Filled({Named("В", 3, 0xABCDEF)})); },
                             "загрузка\nзагрузку",
                             1,
                             std::nullopt,
                             std::nullopt,
                             {{TTableChange::AllRows}}},
                    StepCase{"Paste",
                             [](TBodyTable& t) {
                               const auto rows = PastedRows(
                                   std::nullopt, "В\t1\t2\t3\t4\t5\t6\t7\t8\nГ\t1\t2\t3\t4\t5\t6\t7\t8\n", ".");
                               t.Insert("вставка строк\nвставку строк", 1, std::get<TableState>(rows));
                             },
                             "вставка строк\nвставку строк",
                             4,
                             TTableFocus{0},
                             TTableFocus{1, 2},
                             {{TTableChange::RowsRemoved, 1, 2}}},
                    StepCase{"OrbitInsertion",
                             [](TBodyTable& t) {
                               t.Insert("добавление тела на орбите", t.RowCount(),
                                        Filled({Named("Луна", 7.35e22f, 0xC8C8C8)}));
                             },
                             "добавление тела на орбите",
                             3,
                             TTableFocus{1},
                             TTableFocus{2, 1},
                             {{TTableChange::RowsRemoved, 2, 1}}},
                    StepCase{"Generator",
                             [](TBodyTable& t) {
                               TableState generated = Filled({Named("В", 3, 0xABCDEF), Named("Г", 4, 0x123456)});
                               generated.Colors.pop_back();  // a colour left out is black
                               t.Replace("создание системы", generated);
                               EXPECT_EQ((std::vector<TColor>{0xABCDEF, 0}), t.Colors());
                             },
                             "создание системы",
                             2,
                             std::nullopt,
                             std::nullopt,
                             {{TTableChange::AllRows}}}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// A step made after undone ones drops them: they can no longer be done again.
TEST(BodyTableModel, ANewStepDropsTheUndoneOnes) {
  Opened opened;
  TBodyTable& table = opened.table;
  table.EditCell("правка ячейки", 0, 2, "1", true);
  table.SetColour("выбор цвета", 1, 0x111111);
  table.Remove("удаление тела", 0, 1);
  EXPECT_EQ(3, table.History().Count());
  table.Undo();
  table.Undo();
  EXPECT_EQ(1, table.History().Index());
  EXPECT_STREQ("выбор цвета", table.History().RedoWhat());
  table.Insert("добавление тела", 2, {{EmptyRow()}, {}});
  EXPECT_EQ(2, table.History().Count());
  EXPECT_FALSE(table.History().CanRedo());
  EXPECT_FALSE(table.Redo());
  EXPECT_EQ((std::vector<TColor>{0x0000FF, 0x00FF00, 0}), table.Colors());
  table.Undo();
  table.Undo();
  EXPECT_FALSE(table.Undo());
  EXPECT_TRUE(SameBits(TwoBodies(), table.Bodies(".")));
}

// No edit, undo or redo leaves more than MaxBodies rows; a refused one changes neither the
// table nor its history.
TEST(BodyTableModel, RowsBeyondTheLimitAreRefused) {
  Opened opened;
  TBodyTable& table = opened.table;
  const TableState full{std::vector<TableRow>(MaxBodies), {}};
  const auto refusedAt = [&](int rows, const std::function<void()>& edit) {
    const TableState before = table.State();
    const int steps = table.History().Count();
    opened.changes.clear();
    try {
      edit();
      ADD_FAILURE() << "an edit to " << rows << " rows was made";
    } catch (const TooManyRowsError& tooMany) {
      EXPECT_EQ(rows, tooMany.Rows);
    }
    EXPECT_TRUE(table.State() == before);
    EXPECT_EQ(steps, table.History().Count());
    EXPECT_TRUE(opened.changes.empty());
  };
  refusedAt(255, [&] { table.Replace("создание системы", {std::vector<TableRow>(MaxBodies + 1), {}}); });
  refusedAt(256, [&] { table.Insert("вставка строк", 1, {std::vector<TableRow>(MaxBodies), {}}); });
  table.Insert("вставка строк", 1, {std::vector<TableRow>(MaxBodies - 2), {}});
  EXPECT_EQ(static_cast<int>(MaxBodies), table.RowCount());
  refusedAt(255, [&] { table.Insert("добавление тела", table.RowCount(), {{EmptyRow()}, {}}); });
  table.Replace("загрузка", full);
  EXPECT_EQ(static_cast<int>(MaxBodies), table.RowCount());

  // A set of more bodies than the table takes opens whole; a step that would give them all
  // back is refused.
  TAstrels many(MaxBodies + 1, TwoBodies()[0]);
  table.Open(many, ".");
  table.Remove("удаление тела", 0, 1);
  refusedAt(255, [&] { table.Undo(); });
  EXPECT_TRUE(table.History().CanUndo());
}

// A copy pasted back inside the program keeps every bit its cells keep and its colours; the
// same rows as plain text are read as typed.
TEST(BodyTableModel, APasteOfACopyKeepsEveryBit) {
  Opened opened;
  TBodyTable& table = opened.table;
  table.SetColour("выбор цвета", 1, 0x7F00FF00);  // a high byte no text shows
  const TableState copied = table.Picked({1, 0});
  ASSERT_EQ(2u, copied.Rows.size());
  EXPECT_TRUE(copied.Rows[0] == table.Row(0));

  const auto exact = PastedRows(ExactRowsText(copied), RowsText(copied), ".");
  ASSERT_TRUE(std::holds_alternative<TableState>(exact));
  table.Insert("вставка строк\nвставку строк", 2, std::get<TableState>(exact));
  const TAstrels bodies = table.Bodies(".");
  EXPECT_TRUE(SameBits({bodies[0], bodies[1]}, {bodies[2], bodies[3]}));
  EXPECT_EQ(0x7F00FF00, bodies[3].Color);

  // Without the exact form, or with one that does not read, the texts are what is pasted.
  for (const std::optional<std::string>& other : {std::optional<std::string>(), std::optional<std::string>("x")}) {
    const auto plain = PastedRows(other, RowsText(copied), ".");
    ASSERT_TRUE(std::holds_alternative<TableState>(plain));
    const TableState& rows = std::get<TableState>(plain);
    EXPECT_FALSE(rows.Rows[0].Kept[2]);
    EXPECT_EQ(copied.Rows[0].Texts, rows.Rows[0].Texts);
    EXPECT_EQ(0x00FF00, rows.Colors[1]);  // the colour's high byte is not in the text
  }
}

TEST(BodyTableModel, APasteThatIsNoRowsSaysWhy) {
  const auto read = PastedRows(std::nullopt, "a\tb\n", ".");
  ASSERT_TRUE(std::holds_alternative<RowsTextError>(read));
  EXPECT_EQ(RowsTextError::FieldCount, std::get<RowsTextError>(read).What);
  EXPECT_EQ(2u, std::get<RowsTextError>(read).Fields);
  const auto empty = PastedRows(std::optional<std::string>("x"), "", ".");
  ASSERT_TRUE(std::holds_alternative<RowsTextError>(empty));
  EXPECT_EQ(RowsTextError::NoRows, std::get<RowsTextError>(empty).What);
}

}  // namespace

// Rows a paste reads from a text carry no colour: each gets a light one its neighbours do not
// have, while rows that carry their colour keep it, black included.
TEST(BodyTableModel, PastedRowsWithoutAColourGetALightOneUnlikeTheirNeighbours) {
  const TColor yellow = PastedColours[0], blue = PastedColours[1], green = PastedColours[2];
  const struct {
    const char* name;
    std::vector<TColor> table;
    int at;
    std::vector<TColor> own;  // the colours the pasted rows bring
    std::vector<bool> without;
    std::vector<TColor> expected;
  } cases[] = {
      {"into an empty table", {}, 0, {0, 0, 0}, {true, true, true}, {yellow, blue, yellow}},
      {"after a yellow row", {yellow}, 1, {0}, {true}, {blue}},
      {"between yellow and blue", {yellow, blue}, 1, {0}, {true}, {green}},
      {"before a yellow row", {yellow, 0xFFFFFF}, 0, {0, 0}, {true, true}, {yellow, blue}},
      {"the last of two before a blue row", {blue}, 0, {0, 0}, {true, true}, {yellow, green}},
      {"rows with their colours, black too", {yellow}, 1, {0, 0x123456}, {false, false}, {0, 0x123456}},
      {"one with, one without", {}, 0, {0x123456, 0, 0}, {false, true, false}, {0x123456, yellow, 0}},
      {"a place past the end", {blue}, 7, {0}, {true}, {yellow}},
  };
  for (const auto& c : cases) {
    TableState rows;
    rows.Rows.resize(c.own.size());
    rows.Colors = c.own;
    ColourPastedRows(rows, c.without, c.table, c.at);
    EXPECT_EQ(rows.Colors, c.expected) << c.name;
  }
  EXPECT_EQ(RowsWithoutColour("А\t1\t1\t0\t0\t0\t0\t0\t0\n\n#000000\tБ\t1\t1\t0\t0\t0\t0\t0\t0\n"
                              "\tВ\t1\t1\t0\t0\t0\t0\t0\t0\n"),
            (std::vector<bool>{true, false, true}));
  for (const TColor colour : PastedColours) EXPECT_GT(LumaOf(colour), 0.5) << std::hex << colour;
}

TEST(BodyTableModel, ADarkColourIsOneHardToSeeOnBlack) {
  const struct {
    TColor colour;
    bool dark;
  } cases[] = {
      {0x000000, true},
      {PackColor(0, 0, 255), true},
      {PackColor(128, 0, 0), true},
      {PackColor(30, 30, 30), true},
      {PackColor(0, 0, 50), true},
      {PackColor(255, 0, 0), false},
      {PackColor(0, 60, 0), false},
      {PackColor(128, 128, 128), false},
      {0xFFFFFF, false},
      {PastedColours[1], false},
  };
  for (const auto& c : cases) EXPECT_EQ(DarkOnBlack(c.colour), c.dark) << std::hex << c.colour;
}
