#include "data/unit_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "data/body_table.h"
#include "data/load_save.h"
#include "model/advance_bodies.h"
#include "tests/temporary_folder.h"
#include "tests/test_bodies.h"

using namespace sferion;

namespace {

constexpr int MassColumn = 2, RadiusColumn = 3, XColumn = 4, ZColumn = 6, VxColumn = 7, VzColumn = 9;

// '#' stands for the decimal separator the text is typed with.
std::string Typed(std::string text, std::string_view separator) {
  for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at))
    text.replace(at, 1, separator);
  return text;
}

struct AcceptedCase {
  const char* text;
  int column;
  float value;  // the exact SI value, rounded once to single by the compiler
};

// Every unit once, in the columns that take it; each typed with either separator, under
// either separator of the user's regional settings.
const AcceptedCase Accepted[] = {
    {"5 кг", MassColumn, 5},
    {"5kg", MassColumn, 5},
    {"1#5 т", MassColumn, 1500},
    {"2 t", MassColumn, 2000},
    {"1 M☉", MassColumn, 1.9896917541229385307e30f},
    {"1000 M☉", MassColumn, 1.9896917541229385307e33f},
    {"1 Msun", MassColumn, 1.9896917541229385307e30f},
    {"1 M_sun", MassColumn, 1.9896917541229385307e30f},
    {"1 M⊕", MassColumn, 5.9760179910044977511e24f},
    {"1 Mearth", MassColumn, 5.9760179910044977511e24f},
    {"1 M_earth", MassColumn, 5.9760179910044977511e24f},
    {"0#5 M♃", MassColumn, 9.4967413793103448276e26f},
    {"0#5Mjup", MassColumn, 9.4967413793103448276e26f},
    {"0#5 M_jup", MassColumn, 9.4967413793103448276e26f},
    {"1 au", XColumn, 1.495978707e11f},
    {"1 AU", ZColumn, 1.495978707e11f},
    {"-1#5 а.е.", XColumn, -2.2439680605e11f},
    {"1 а. е.", RadiusColumn, 1.495978707e11f},
    {"1 ly", ZColumn, 9.4607304725808e15f},
    {"1 св. год", XColumn, 9.4607304725808e15f},
    {"1 pc", XColumn, 3.0856775814913672789e16f},
    {"0#1 пк", XColumn, 3.0856775814913672789e15f},
    {"2 R⊕", RadiusColumn, 1.27562e7f},
    {"2 Re", RadiusColumn, 1.27562e7f},
    {"2 R_earth", RadiusColumn, 1.27562e7f},
    {"1 R☉", RadiusColumn, 6.957e8f},
    {"1 Rsun", RadiusColumn, 6.957e8f},
    {"1 R_sun", RadiusColumn, 6.957e8f},
    {"-2#5 км", XColumn, -2500},
    {"3 km", ZColumn, 3000},
    {"7 м", XColumn, 7},
    {"7 m ", XColumn, 7},
    {"1#5E+003 m", XColumn, 1500},
    {"30 км/с", VxColumn, 30000},
    {"30 km / s", VzColumn, 30000},
    {"-1#5 м/с", VxColumn, -1.5f},
    {"2 m/s", VxColumn, 2},
    {"1 au/d", VxColumn, 1731456.8368055555556f},
    {"2#5 AU/d", VxColumn, 4328642.0920138888889f},
    {"2#5 а.е./сут", VzColumn, 4328642.0920138888889f},
};

TEST(UnitText, ANumberWithAUnitIsConvertedToTheColumnsSIUnitRoundedOnce) {
  for (const AcceptedCase& c : Accepted)
    for (std::string_view user : {",", "."})
      for (std::string_view typed : {",", "."}) {
        const std::string text = Typed(c.text, typed);
        SCOPED_TRACE(text + " under '" + std::string(user) + "'");
        const std::optional<float> value = CellValue(text, c.column, user);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(Bits(c.value), Bits(*value));
        EXPECT_FALSE(CellError(text, c.column, user).has_value());
      }
}

// What the number grammar reads is read exactly as before in every column, and what it
// refuses without a unit is refused as before, with the same message.
TEST(UnitText, APlainNumberReadsExactlyAsTheNumberGrammarReadsIt) {
  const char* texts[] = {"1#5E+011", "-0", "  INF", "nan", "1e39", "1e-499", "7", "#25", "1E", "6#67E-011"};
  for (const char* pattern : texts)
    for (std::string_view user : {",", "."})
      for (int column = MassColumn; column <= VzColumn; ++column) {
        const std::string text = Typed(pattern, user);
        SCOPED_TRACE(text + " in column " + std::to_string(column));
        const std::optional<float> value = CellValue(text, column, user);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(Bits(ParseNumber(text, user)), Bits(*value));
      }
  const char* refused[] = {"1.5",      "",        " ",        "x",    "1 5",  "au",     " km/s",
                           "1 parsec", "1 au au", "1,5,5 au", "km 1", "1 Km", "1 MSun", "5 Mm"};
  for (const char* text : refused)
    for (int column = MassColumn; column <= VzColumn; ++column) {
      SCOPED_TRACE(std::string(text) + " in column " + std::to_string(column));
      EXPECT_FALSE(CellValue(text, column, ",").has_value());
      const std::optional<ConvertError> error = CellError(text, column, ",");
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ("'" + std::string(text) + "' is not a valid floating point value", error->what());
    }
}

struct RefusedCase {
  const char* text;
  int column;
  const char* message;
};

TEST(UnitText, AUnitOfAnotherQuantityIsRefusedNamingTheColumn) {
  const RefusedCase cases[] = {
      {"1 kg", XColumn, "'1 kg' is not a valid floating point value: the column \"X (м)\" takes a length, not a mass"},
      {"1 M☉", ZColumn, "'1 M☉' is not a valid floating point value: the column \"Z (м)\" takes a length, not a mass"},
      {"1 au", MassColumn,
       "'1 au' is not a valid floating point value: the column \"Масса (кг)\" takes a mass, not a length"},
      {"3 km/s", RadiusColumn,
       "'3 km/s' is not a valid floating point value: the column \"Радиус (м)\" takes a length, not a speed"},
      {"1,5 м", VxColumn,
       "'1,5 м' is not a valid floating point value: the column \"Vx (м/с)\" takes a speed, not a length"},
      {"2 t", VzColumn, "'2 t' is not a valid floating point value: the column \"Vz (м/с)\" takes a speed, not a mass"},
      {"30 сут", MassColumn,
       "'30 сут' is not a valid floating point value: the column \"Масса (кг)\" takes a mass, not a time"},
      {"1 yr", XColumn, "'1 yr' is not a valid floating point value: the column \"X (м)\" takes a length, not a time"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(CellValue(c.text, c.column, ".").has_value());
    const std::optional<ConvertError> error = CellError(c.text, c.column, ".");
    ASSERT_TRUE(error.has_value());
    EXPECT_STREQ(c.message, error->what());
  }
}

// A unit says the user meant a real quantity: the number before it is written in full and
// finite, and the value in SI units fits a single. The plain grammar's guesses ("1e" as 1,
// "." as 0) and its infinities are refused with a unit, saying why, as is a value a single
// does not hold, which a plain number would store as an infinity.
TEST(UnitText, ANumberWithAUnitIsARealQuantity) {
  const std::string notInFull = "a unit needs a finite number written in full before it, with digits after any E";
  const std::string outOfRange = "out of range: a cell holds a magnitude of at most 3.40E+038 in SI units";
  const struct {
    const char* text;
    int column;
    TCellFault::TKind fault;
  } cases[] = {
      {"nan kg", MassColumn, TCellFault::NotInFull},     {"inf Msun", MassColumn, TCellFault::NotInFull},
      {"-INF km/s", VxColumn, TCellFault::NotInFull},    {"NAN m", XColumn, TCellFault::NotInFull},
      {"1e kg", MassColumn, TCellFault::NotInFull},      {"1E+ au", XColumn, TCellFault::NotInFull},
      {"1e- m/s", VzColumn, TCellFault::NotInFull},      {". au", XColumn, TCellFault::NotInFull},
      {".e5 km", ZColumn, TCellFault::NotInFull},        {"-. R☉", RadiusColumn, TCellFault::NotInFull},
      {"nan au", MassColumn, TCellFault::NotInFull},  // the number is what is wrong first
      {"1e999 kg", MassColumn, TCellFault::OutOfRange},  {"-1e999 m", XColumn, TCellFault::OutOfRange},
      {"1e4933 kg", MassColumn, TCellFault::OutOfRange}, {"1e39 m", XColumn, TCellFault::OutOfRange},
      {"1e30 Msun", MassColumn, TCellFault::OutOfRange}, {"-1e24 pc", ZColumn, TCellFault::OutOfRange},
      {"1e36 km/s", VxColumn, TCellFault::OutOfRange},   {"1e300 pc", XColumn, TCellFault::OutOfRange},
  };
  for (const auto& c : cases)
    for (std::string_view user : {",", "."}) {
      SCOPED_TRACE(std::string(c.text) + " under '" + std::string(user) + "'");
      EXPECT_FALSE(CellValue(c.text, c.column, user).has_value());
      const std::variant<float, TCellFault> read = ReadCell(c.text, c.column, user);
      ASSERT_TRUE(std::holds_alternative<TCellFault>(read));
      EXPECT_EQ(c.fault, std::get<TCellFault>(read).Kind);
      const std::optional<ConvertError> error = CellError(c.text, c.column, user);
      ASSERT_TRUE(error.has_value());
      std::string why = c.fault == TCellFault::NotInFull ? notInFull : outOfRange;
      if (const std::size_t at = why.find("3.40"); at != std::string::npos && user == ",") why[at + 1] = ',';
      EXPECT_EQ("'" + std::string(c.text) + "' is not a valid floating point value: " + why, error->what());
    }
  // Written in full and in range, to the last single, they are taken; a value too small for
  // a single is its zero, as a plain number's is.
  EXPECT_EQ(std::numeric_limits<float>::max(), CellValue("3.4028234663852886e35 km", XColumn, "."));
  EXPECT_EQ(0.0f, CellValue("1e-60 kg", MassColumn, "."));
  EXPECT_EQ(5e-3f, CellValue("5.e-3 m", XColumn, "."));
  EXPECT_EQ(500.0f, CellValue(".5 km", XColumn, "."));
  // Without a unit the same texts are the grammar's, as the cells have always read them.
  EXPECT_EQ(1.0f, CellValue("1e", MassColumn, "."));
  EXPECT_EQ(0.0f, CellValue(".", XColumn, "."));
  EXPECT_EQ(std::numeric_limits<float>::infinity(), CellValue("1e999", MassColumn, "."));
  EXPECT_TRUE(std::isnan(*CellValue("nan", MassColumn, ".")));
}

// A span of simulated time, typed once into a dialog: each unit, either separator, spaces
// anywhere; a unit that ends another ("с" of "км/с", "d" of "au/d", "год" of "св.год") is
// that other's, and a plain number is seconds.
TEST(UnitText, ATimeIsReadInSecondsDaysAndYears) {
  const struct {
    const char* text;
    TFullNumber::TFault fault;
    long double seconds;
  } cases[] = {
      {"45 с", TFullNumber::None, 45},
      {"45s", TFullNumber::None, 45},
      {"1#5 мин", TFullNumber::None, 90},
      {"2 min", TFullNumber::None, 120},
      {"3 ч", TFullNumber::None, 3 * 3600.0L},
      {"0#5 h", TFullNumber::None, 1800},
      {"30 сут", TFullNumber::None, 30 * 86400.0L},
      {"1 d", TFullNumber::None, 86400},
      {"36#5 days", TFullNumber::None, 36.5L * 86400},
      {"1 day", TFullNumber::None, 86400},
      {"1 year", TFullNumber::None, 365.25L * 86400},
      {"0#25 years", TFullNumber::None, 0.25L * 365.25L * 86400},
      {"1 год", TFullNumber::None, 365.25L * 86400},
      {"2 лет", TFullNumber::None, 2 * 365.25L * 86400},
      {"1#5 yr", TFullNumber::None, 1.5L * 365.25L * 86400},
      {"1e3", TFullNumber::None, 1000},
      {" 7 ", TFullNumber::None, 7},
      {"1 km/s", TFullNumber::NotInFull, 0},
      {"1 au/d", TFullNumber::NotInFull, 0},
      {"1 св.год", TFullNumber::NotInFull, 0},
      {"1 kg", TFullNumber::NotInFull, 0},
      {"год", TFullNumber::NotInFull, 0},
      {"1e kg", TFullNumber::NotInFull, 0},
      {"1e5000 yr", TFullNumber::OutOfRange, 0},
  };
  // Every case has a unit where it has a separator, so either separator reads under either.
  for (const auto& c : cases)
    for (std::string_view user : {",", "."})
      for (std::string_view typedWith : {",", "."}) {
        const std::string text = Typed(c.text, typedWith);
        SCOPED_TRACE(text + " under '" + std::string(user) + "'");
        const TFullNumber read = ReadFullQuantity(text, TQuantity::Time, user);
        EXPECT_EQ(c.fault, read.Fault);
        if (c.fault == TFullNumber::None) {
          EXPECT_EQ(c.seconds, read.Value);
        }
      }
}

// "1 M☉" moves a body as the Sun moves one: the program's G times the stored mass is the
// IAU's gravitational parameter, to the precision of a single.
TEST(UnitText, AMassUnitGivesTheBodyItsGravitationalParameter) {
  const struct {
    const char* text;
    long double gm;
  } cases[] = {{"1 M☉", 1.3271244e20L}, {"1 M⊕", 3.986004e14L}, {"1 M♃", 1.2668653e17L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const long double gm = GravitationalConstant * *TryParseQuantity(c.text, TQuantity::Mass, ".");
    EXPECT_LT(std::fabs(gm / c.gm - 1), 6e-8L);
  }
}

TEST(UnitText, CommittingAndSavingStoreTheConvertedValues) {
  const RowTexts texts = {" ", "Земля", "1 M⊕", "1 R⊕", "1 au", "0", "-2 km", "0", "29,78 km/s", "1 m/s"};
  const TAstrel body = BodyFromRow(TableRow(texts), 0, ",");
  EXPECT_EQ(5.9760179910044977511e24f, body.M);
  EXPECT_EQ(6.3781e6f, body.R);
  EXPECT_EQ(1.495978707e11f, body.P.X);
  EXPECT_EQ(-2000.0f, body.P.Z);
  EXPECT_EQ(29780.0f, body.V.Y);
  EXPECT_EQ(1.0f, body.V.Z);

  const TemporaryFolder folder("unit-text");
  const std::string path = folder / "units.nb";
  SaveInitialData(path, TObserver{}, {TableRow(texts)}, {0}, ",");
  const InitialData saved = ReadInitialData(path);
  ASSERT_EQ(1u, saved.Bodies.size());
  EXPECT_TRUE(SameBits({body}, saved.Bodies));

  RowTexts wrong = texts;
  wrong[5] = "1 kg";
  try {
    BodiesFromRows({TableRow(texts), TableRow(wrong)}, {0, 0}, ",");
    ADD_FAILURE() << "a mass was taken for a place";
  } catch (const BadCellError& bad) {
    EXPECT_EQ(1u, bad.Row);
    EXPECT_EQ(5, bad.Column);
    EXPECT_STREQ("'1 kg' is not a valid floating point value: the column \"Y (м)\" takes a length, not a mass",
                 bad.what());
  }
}

}  // namespace

// A duration with its unit, in seconds, the separator either way; a plain number, a unit of
// another quantity and a number not in full are no duration.
TEST(UnitText, ADurationReadsInSeconds) {
  const struct {
    const char* text;
    const char* separator;
    TFullNumber::TFault fault;
    long double seconds;
  } cases[] = {
      {"40 сут", ",", TFullNumber::None, 40 * 86400.0L},
      {"1.5 года", ",", TFullNumber::None, 1.5L * 365.25L * 86400},
      {"1,5 года", ".", TFullNumber::None, 1.5L * 365.25L * 86400},
      {"3600 с", ".", TFullNumber::None, 3600},
      {"3600s", ".", TFullNumber::None, 3600},
      {" 2 лет ", ",", TFullNumber::None, 2 * 365.25L * 86400},
      {"10000 мин", ",", TFullNumber::None, 600000},
      {"3 h", ".", TFullNumber::None, 10800},
      {"2 days", ".", TFullNumber::None, 172800},
      {"1 yr", ".", TFullNumber::None, 365.25L * 86400},
      {"1e999 years", ".", TFullNumber::OutOfRange, 0},
      {"1e с", ".", TFullNumber::NotInFull, 0},
      {"3600", ".", TFullNumber::NotInFull, 0},
      {"5 km/s", ".", TFullNumber::NotInFull, 0},
      {"5 м/с", ",", TFullNumber::NotInFull, 0},
      {"5 кг", ",", TFullNumber::NotInFull, 0},
      {"сут", ",", TFullNumber::NotInFull, 0},
      {"", ",", TFullNumber::NotInFull, 0},
  };
  for (const auto& c : cases) {
    const TFullNumber read = ReadDuration(c.text, c.separator);
    EXPECT_EQ(c.fault, read.Fault) << c.text;
    if (c.fault == TFullNumber::None) {
      EXPECT_EQ(c.seconds, read.Value) << c.text;
    }
  }
}
