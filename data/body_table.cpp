/*
 * Converts between bodies and table rows, and reads a number cell's text. NumberFields lines up a
 * body's eight float fields with columns 2 to 9, so RowFromBody, FilledRow and BodyFromRow all
 * walk the same order. ReadCell is the one reading of a cell. CellValue keeps only its value,
 * CellError only its fault as a message, and BodyFromRow uses both when a row becomes a body.
 */
#include "data/body_table.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "model/body_name.h"

namespace sferion {

const std::array<const char*, ColumnCount> ColumnTitles = {
    "Цвет", "Название", "Масса (кг)", "Радиус (м)", "X (м)", "Y (м)", "Z (м)", "Vx (м/с)", "Vy (м/с)", "Vz (м/с)",
};
const std::array<int, ColumnCount> ColumnWidths = {30, 70, 60, 60, 55, 55, 55, 55, 55, 55};

namespace {

// The pointers follow ColumnTitles from the mass on and point into `body`, so a caller that writes
// through them fills that body.
std::array<float*, ColumnCount - FirstNumberColumn> NumberFields(TAstrel& body) {
  return {&body.M, &body.R, &body.P.X, &body.P.Y, &body.P.Z, &body.V.X, &body.V.Y, &body.V.Z};
}

}  // namespace

// Column 2 is the mass, 3 to 6 the radius and place (lengths), and 7 to 9 the velocity (speeds).
TQuantity ColumnQuantity(int column) {
  if (column == FirstNumberColumn) return TQuantity::Mass;
  return column >= FirstNumberColumn + 5 ? TQuantity::Speed : TQuantity::Length;
}

std::variant<float, TCellFault> ReadCell(std::string_view text, int column, std::string_view separator) {
  // A plain number is taken first and never goes through the unit reading.
  if (const std::optional<float> plain = TryParseNumber(text, separator)) return *plain;
  const std::optional<TUnitValue> typed = ReadNumberWithUnit(text, separator);
  if (!typed) return TCellFault{};
  if (typed->Fault == TFullNumber::NotInFull) return TCellFault{TCellFault::NotInFull};
  if (typed->Quantity != ColumnQuantity(column)) return TCellFault{TCellFault::OtherQuantity, typed->Quantity};
  // A unit says the user meant a real quantity: one that a single does not hold is refused,
  // not stored as an infinity as a plain number beyond the range is.
  if (typed->Fault == TFullNumber::OutOfRange) return TCellFault{TCellFault::OutOfRange};
  // A value that fits a double can still overflow a single: "1e40 m" is a length in range but
  // becomes an infinity here, so it is refused as out of range.
  const float stored = static_cast<float>(typed->Value);
  if (!std::isfinite(stored)) return TCellFault{TCellFault::OutOfRange};
  return stored;
}

std::optional<float> CellValue(std::string_view text, int column, std::string_view separator) {
  const std::variant<float, TCellFault> read = ReadCell(text, column, separator);
  if (const float* value = std::get_if<float>(&read)) return *value;
  return std::nullopt;
}

std::optional<ConvertError> CellError(std::string_view text, int column, std::string_view separator) {
  const std::variant<float, TCellFault> read = ReadCell(text, column, separator);
  const TCellFault* fault = std::get_if<TCellFault>(&read);
  if (!fault) return std::nullopt;
  // A text that is no number at all gets only the grammar's sentence, with nothing after it.
  if (fault->Kind == TCellFault::NotANumber) return ConvertError(text);
  return ConvertError(text, CellFaultText(*fault, column, separator));
}

std::string CellFaultText(const TCellFault& fault, int column, std::string_view separator) {
  switch (fault.Kind) {
    case TCellFault::NotANumber:
      break;
    case TCellFault::OtherQuantity:
      return std::string("the column \"") + ColumnTitles[static_cast<std::size_t>(column)] + "\" takes " +
             QuantityName(ColumnQuantity(column)) + ", not " + QuantityName(fault.Other);
    case TCellFault::NotInFull:
      return "a unit needs a finite number written in full before it, with digits after any E";
    case TCellFault::OutOfRange:
      // The limit is written with the same number formatting and separator as the cells.
      return "out of range: a cell holds a magnitude of at most " +
             FormatNumberText(std::numeric_limits<float>::max(), separator) + " in SI units";
  }
  return {};
}

// The texts are compared first, then the kept values by their bits, so two kept not-a-numbers are
// equal while 0 and -0 differ.
bool TableRow::operator==(const TableRow& other) const {
  if (Texts != other.Texts) return false;
  for (int c = 0; c < ColumnCount; ++c) {
    if (Kept[c].has_value() != other.Kept[c].has_value()) return false;
    if (Kept[c] && std::bit_cast<std::uint32_t>(*Kept[c]) != std::bit_cast<std::uint32_t>(*other.Kept[c])) return false;
  }
  return true;
}

RowTexts RowFromBody(const TAstrel& body, std::string_view separator) {
  RowTexts row;
  row[0] = " ";
  row[1] = DecodeName(body.Name);
  if (row[1].empty()) row[1] = " ";
  // NumberFields takes a mutable body, so it is handed a copy of the const one.
  TAstrel copy = body;
  int column = FirstNumberColumn;
  for (const float* field : NumberFields(copy)) row[column++] = FormatNumberText(*field, separator);
  return row;
}

TableRow FilledRow(const TAstrel& body, std::string_view separator) {
  TableRow row(RowFromBody(body, separator));
  TAstrel copy = body;
  int column = FirstNumberColumn;
  // Only the number columns get a kept value; the colour and name cells have none.
  for (const float* field : NumberFields(copy)) row.Kept[column++] = *field;
  return row;
}

TAstrel BodyFromRow(const TableRow& row, TColor color, std::string_view separator, std::size_t index) {
  TAstrel body;
  body.Color = color;
  body.Name = EncodeName(row.Texts[1]);
  int column = FirstNumberColumn;
  for (float* field : NumberFields(body)) {
    // A kept value wins over the text, so a cell filled from a body commits its exact single, not
    // the three digits it shows.
    const std::optional<float> value =
        row.Kept[column] ? row.Kept[column] : CellValue(row.Texts[column], column, separator);
    // CellValue gives nothing only when ReadCell reports a fault, so CellError has a message to
    // dereference here.
    if (!value) throw BadCellError(*CellError(row.Texts[column], column, separator), index, column);
    *field = *value;
    ++column;
  }
  return body;
}

TAstrels BodiesFromRows(const std::vector<TableRow>& rows, const std::vector<TColor>& colors,
                        std::string_view separator) {
  TAstrels bodies;
  bodies.reserve(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r)
    bodies.push_back(BodyFromRow(rows[r], r < colors.size() ? colors[r] : 0, separator, r));
  return bodies;
}

}  // namespace sferion
