// The body table's rows as tab-separated text, the clipboard's form of them: a copy gives
// one line a body, and a paste takes the rows of a spreadsheet as well as the table's own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "data/body_table.h"

namespace sferion {

// A colour as people write it, red first: "#rrggbb". The packing's high byte, which is
// never drawn, is not in it.
std::string ColourText(TColor color);
// "#rrggbb" or "#RRGGBB"; nothing for any other text.
std::optional<TColor> ColourFromText(std::string_view text);

// One line a row, each ended by a line feed, its fields separated by tabs in the table's
// column order: the colour as ColourText, the name, the eight number texts as the table
// shows them. A tab or a line break inside a text is written as a space, so that every
// line stays one row.
std::string RowsText(const TableState& rows);

// The same lines followed, on each, by what the shown texts round away: the colour's packed
// value and each number cell's kept value as the bits of its single (empty where the user
// typed the text), all in hexadecimal. A paste inside the program takes these, so that a
// copied row keeps every bit its cells keep.
std::string ExactRowsText(const TableState& rows);
// The rows of an ExactRowsText; nothing unless every line is one.
std::optional<TableState> RowsFromExactText(std::string_view text);

// Why a pasted text is not rows of the table.
struct RowsTextError {
  enum Kind { NoRows, FieldCount, NotAColour, NotANumber, TooManyRows, LongField };
  Kind What = NoRows;
  std::size_t Line = 0;    // from 1, counting every line of the text
  std::size_t Fields = 0;  // FieldCount: the fields the line has
  int Column = 0;          // NotANumber: the table column of the field, 2 to 9
  std::string Text;        // NotAColour, NotANumber: the field as it stands
  TCellFault Fault;        // NotANumber: why a typed cell would refuse the field too
  std::size_t Rows = 0;    // TooManyRows: the rows the text holds
  std::size_t Length = 0;  // LongField: the characters of the field
};

// The most characters a pasted field can have: a name keeps 15 and no number is written
// with more than a few dozen, so a longer field is no cell of the table.
inline constexpr std::size_t LongestPastedField = 256;

// Whether a pasted text is too big for the table before it is read: more rows (lines that
// are not blank) than `room`, or a field longer than LongestPastedField characters. One pass
// over the text that keeps nothing of it, so that a clipboard of millions of rows or a name of
// millions of characters is refused at the cost of reading it once.
std::optional<RowsTextError> OversizedPaste(std::string_view text, std::size_t room);

// Rows pasted from a spreadsheet or a text. Lines end in LF or CRLF; lines of nothing but
// spaces and tabs are passed over (a spreadsheet's empty row, the last line break). A line
// of nine tab-separated fields is a name and the eight numbers, and its body is black; a
// line of ten starts with the colour as ColourText, or blank for black. A number field is
// empty (to be filled in in the table), or what a typed cell of its column takes (ReadCell:
// a plain number, or one with a unit of the column's quantity), or a plain number written
// with the other of "." and ",": a spreadsheet of another locale writes the other one. The
// cells keep the texts, a plain number's separator made the user's, and no kept values:
// they are read at OK as typed cells are. Names are taken as they stand.
std::variant<TableState, RowsTextError> RowsFromText(std::string_view text, std::string_view separator);
// For each row RowsFromText reads from `text`, whether its line gave it no colour (nine
// fields, or a blank colour field): black by the text, though no one chose it.
std::vector<bool> RowsWithoutColour(std::string_view text);

}  // namespace sferion
