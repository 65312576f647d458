// A paste too big for the table is refused before it is read: more rows than the table can
// still take, or a field longer than any name or number. The refusal costs a pass over the
// text and no memory to speak of, however big the text; what fits is read as before.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "data/body_table_model.h"
#include "data/table_text.h"

namespace {

// Every byte the program asks of operator new, counted, so that a test can see what a call
// allocated. The replacements take from malloc and give back to free, as the library's own do;
// the compiler, seeing free after new inlined, would warn otherwise.
std::atomic<std::size_t> allocated{0};

}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  allocated += size;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

using namespace sferion;

namespace {

const std::string SunLine = "Солнце\t1,989e30\t6,96e8\t0\t0\t0\t0\t0\t0";

std::string Repeated(const std::string& line, std::size_t times) {
  std::string text;
  text.reserve(times * line.size());
  for (std::size_t k = 0; k < times; ++k) text += line;
  return text;
}

struct BoundCase {
  const char* Name;
  std::string Text;
  std::size_t Room;
  std::optional<RowsTextError::Kind> Refusal;  // nothing: the rows are read
  std::size_t Rows = 0;                        // TooManyRows: the rows counted; else the rows read
  std::size_t Line = 0;                        // LongField
  std::size_t Length = 0;                      // LongField
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.Name; }

const std::string LongestName(LongestPastedField, 'N');
const std::string LongestCyrillicName = Repeated("Ж", LongestPastedField);  // two bytes a character

const BoundCase BoundCases[] = {
    {"AsManyRowsAsThereIsRoomFor", Repeated(SunLine + "\n", 3), 3, std::nullopt, 3},
    {"OneRowMoreThanThereIsRoomFor", Repeated(SunLine + "\n", 4), 3, RowsTextError::TooManyRows, 4},
    {"BlankLinesAreNoRows", Repeated(SunLine + "\r\n \t\n\n", 3), 3, std::nullopt, 3},
    {"AFullTableHasNoRoom", SunLine, 0, RowsTextError::TooManyRows, 1},
    {"AMillionRowsAreCountedNotRead", Repeated("x\n", 1'000'000), 254, RowsTextError::TooManyRows, 1'000'000},
    {"ANameAsLongAsAFieldCanBe", LongestName + SunLine.substr(SunLine.find('\t')), 1, std::nullopt, 1},
    {"CharactersAreCountedNotBytes", LongestCyrillicName + SunLine.substr(SunLine.find('\t')), 1, std::nullopt, 1},
    {"ANameOneCharacterLonger", SunLine + "\n" + LongestName + "Ж" + SunLine.substr(SunLine.find('\t')), 2,
     RowsTextError::LongField, 0, 2, LongestPastedField + 1},
    {"ALongNumber", "А\t1\t2\t3\t" + std::string(300, '0') + "\t5\t6\t7\t8", 1, RowsTextError::LongField, 0, 1, 300},
    {"TwentyMillionCharactersOfName", std::string(20'000'000, 'a') + SunLine.substr(SunLine.find('\t')), 254,
     RowsTextError::LongField, 0, 1, 20'000'000},
    // Rows that cannot fit are said before a field that cannot.
    {"TooManyRowsAndALongField", Repeated(std::string(500, 'a') + "\n", 2), 1, RowsTextError::TooManyRows, 2},
};

class PasteBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(PasteBoundTest, RefusesWhatCannotFitBeforeReadingIt) {
  const BoundCase& c = GetParam();
  const std::size_t before = allocated;
  const auto result = PastedRows(std::nullopt, c.Text, ",", c.Room);
  const std::size_t spent = allocated - before;
  if (!c.Refusal) {
    const auto* rows = std::get_if<TableState>(&result);
    ASSERT_NE(nullptr, rows) << "refused, kind " << std::get<RowsTextError>(result).What;
    EXPECT_EQ(c.Rows, rows->Rows.size());
    return;
  }
  const auto* error = std::get_if<RowsTextError>(&result);
  ASSERT_NE(nullptr, error) << "the text was taken for rows";
  EXPECT_EQ(*c.Refusal, error->What);
  if (error->What == RowsTextError::TooManyRows) {
    EXPECT_EQ(c.Rows, error->Rows);
  } else {
    EXPECT_EQ(c.Line, error->Line);
    EXPECT_EQ(c.Length, error->Length);
  }
  // Nothing of the text is copied or split: a refusal allocates no more than a few
  // kilobytes, whether the text is a hundred bytes or twenty million.
  EXPECT_LT(spent, 4096u) << "bytes allocated for a text of " << c.Text.size();
}

INSTANTIATE_TEST_SUITE_P(TableText, PasteBoundTest, testing::ValuesIn(BoundCases),
                         [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.Name); });

// The program's own exact rows are bounded alike: a copy of more rows than the table can take
// is refused by the rows the plain text holds.
TEST(PasteBound, TheExactRowsAreBoundedToo) {
  TableState copied;
  for (int k = 0; k < 3; ++k) {
    copied.Rows.emplace_back();
    copied.Rows.back().Texts[1] = "Тело";
    copied.Colors.push_back(0);
  }
  const auto fits = PastedRows(ExactRowsText(copied), RowsText(copied), ",", 3);
  ASSERT_TRUE(std::holds_alternative<TableState>(fits));
  EXPECT_EQ(3u, std::get<TableState>(fits).Rows.size());
  const auto refused = PastedRows(ExactRowsText(copied), RowsText(copied), ",", 2);
  ASSERT_TRUE(std::holds_alternative<RowsTextError>(refused));
  EXPECT_EQ(RowsTextError::TooManyRows, std::get<RowsTextError>(refused).What);
  EXPECT_EQ(3u, std::get<RowsTextError>(refused).Rows);
}

}  // namespace
