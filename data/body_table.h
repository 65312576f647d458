// The body table's rows: one body as ten cell texts, and back. The table holds text, so a
// number that passes through it is rounded to three significant digits.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bodies.h"
#include "number_text.h"

inline constexpr int ColumnCount = 10;
inline constexpr int FirstNumberColumn = 2;
using RowTexts = std::array<std::string, ColumnCount>;

// Column titles and widths in pixels, in the order of the row layout:
// colour swatch, name, mass, radius, x, y, z, vx, vy, vz.
extern const std::array<const char*, ColumnCount> ColumnTitles;
extern const std::array<int, ColumnCount> ColumnWidths;

// Cell 0 a single space (the colour lives beside the table), the name or a single space
// for an empty one, then the number texts of M, R, P and V.
RowTexts RowFromBody(const TAstrel& body, std::string_view separator);

// A number cell that does not parse: the conversion error, and where the cell is.
class BadCellError : public ConvertError {
 public:
  BadCellError(std::string_view text, std::size_t row, int column)
      : ConvertError(text), Row(row), Column(column) {}
  std::size_t Row;  // body index, from 0
  int Column;
};

// The body that row `index` describes. Reads the number cells from the mass to the last
// velocity and throws BadCellError at the first that does not parse.
TAstrel BodyFromRow(const RowTexts& row, TColor color, std::string_view separator, std::size_t index = 0);

// Every row as a body, with its colour; throws BadCellError at the first bad cell, reading
// the rows from the top.
TAstrels BodiesFromRows(const std::vector<RowTexts>& rows, const std::vector<TColor>& colors,
                        std::string_view separator);
