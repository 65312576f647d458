// The body table's rows: one body as ten cell texts, and back. The table shows numbers
// to three significant digits; a number cell filled from a body keeps the exact single it
// shows until the user edits it, so that what the user did not touch passes unrounded.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "data/number_text.h"
#include "data/unit_text.h"
#include "model/bodies.h"

namespace sferion {

inline constexpr int ColumnCount = 10;
inline constexpr int FirstNumberColumn = 2;
using RowTexts = std::array<std::string, ColumnCount>;
using KeptValues = std::array<std::optional<float>, ColumnCount>;

// One row: its texts and, for each number cell the user has left alone since it was
// filled, the value it was filled from.
struct TableRow {
  TableRow(RowTexts texts = {}, KeptValues kept = {}) : Texts(std::move(texts)), Kept(kept) {}
  RowTexts Texts;
  KeptValues Kept;
  // Alike to the bit: a kept not-a-number is the value it was, not a change.
  bool operator==(const TableRow& other) const;
};

// The table as the user edits it: its rows, and beside them one colour a row.
struct TableState {
  std::vector<TableRow> Rows;
  std::vector<TColor> Colors;
  bool operator==(const TableState&) const = default;
};

// Column titles and widths in pixels, in the order of the row layout:
// colour swatch, name, mass, radius, x, y, z, vx, vy, vz.
extern const std::array<const char*, ColumnCount> ColumnTitles;
extern const std::array<int, ColumnCount> ColumnWidths;

// Cell 0 a single space (the colour lives beside the table), the name or a single space
// for an empty one, then the number texts of M, R, P and V.
RowTexts RowFromBody(const TAstrel& body, std::string_view separator);
// The same texts, each number cell keeping the body's value.
TableRow FilledRow(const TAstrel& body, std::string_view separator);

// What a number column holds: the mass, the radius and the place are a mass and lengths,
// the velocity speeds.
TQuantity ColumnQuantity(int column);

// Why a number cell's text is refused.
struct TCellFault {
  enum TKind {
    NotANumber,     // neither the number grammar's nor a number with a unit
    OtherQuantity,  // a number with a unit of `Other`, a quantity the column does not hold
    NotInFull,      // a unit after a number not written in full, an infinity or not-a-number
    OutOfRange,     // a number with a unit whose value in SI units is no finite single
  };
  TKind Kind = NotANumber;
  TQuantity Other = TQuantity::Mass;
  bool operator==(const TCellFault&) const = default;
};

// The one reading of a number cell's text, for a cell typed, pasted, committed or saved: the
// single it commits as, in SI units, or why it is refused. A plain number reads as the number
// grammar reads it; a number with a unit of the column's quantity ("1 au" in a place column
// is 1.495978707e11) is converted when it is a real quantity: written in full and finite,
// its value in SI units a finite single.
std::variant<float, TCellFault> ReadCell(std::string_view text, int column, std::string_view separator);

// The single that a number cell's text commits as; nothing for a text that OK refuses.
std::optional<float> CellValue(std::string_view text, int column, std::string_view separator);

// Why OK refuses a number cell's text, or nothing when it takes it. The grammar's sentence,
// then for a number with a unit what is wrong with it: "'1 kg' is not a valid floating point
// value: the column "X (м)" takes a length, not a mass".
std::optional<ConvertError> CellError(std::string_view text, int column, std::string_view separator);

// What CellError says after its first sentence for `fault` in number column `column`; empty
// for NotANumber. The window, knowing it, says the same in the language of the interface.
std::string CellFaultText(const TCellFault& fault, int column, std::string_view separator);

// A number cell that does not parse: the conversion error, and where the cell is.
class BadCellError : public ConvertError {
 public:
  BadCellError(std::string_view text, std::size_t row, int column) : ConvertError(text), Row(row), Column(column) {}
  BadCellError(const ConvertError& error, std::size_t row, int column)
      : ConvertError(error), Row(row), Column(column) {}
  std::size_t Row;  // body index, from 0
  int Column;
};

// The body that row `index` describes. Takes each number cell's kept value, or else reads
// its text as CellValue does, from the mass to the last velocity; throws BadCellError, with
// CellError's message, at the first text that does not parse.
TAstrel BodyFromRow(const TableRow& row, TColor color, std::string_view separator, std::size_t index = 0);

// Every row as a body, with its colour (black where `colors` runs short); throws
// BadCellError at the first bad cell, reading the rows from the top.
TAstrels BodiesFromRows(const std::vector<TableRow>& rows, const std::vector<TColor>& colors,
                        std::string_view separator);

}  // namespace sferion
