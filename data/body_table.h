// The body table's rows: one body as ten cell texts, and back. The table holds text, so a
// number that passes through it is rounded to three significant digits.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bodies.h"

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

// The body a row describes; throws ConvertError at the first number cell that does not parse.
TAstrel BodyFromRow(const RowTexts& row, TColor color, std::string_view separator);

// The first number cell that does not parse, reading rows from the top and each row from
// the mass to the last velocity.
struct BadCell {
  std::size_t Row = 0;  // body index, from 0
  int Column = 0;
  std::string Text;
};
std::optional<BadCell> FirstBadCell(const std::vector<RowTexts>& rows, std::string_view separator);

// Every row as a body, with its colour; throws ConvertError at the first bad cell.
TAstrels BodiesFromRows(const std::vector<RowTexts>& rows, const std::vector<TColor>& colors,
                        std::string_view separator);
