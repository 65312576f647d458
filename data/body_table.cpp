#include "data/body_table.h"

#include <bit>
#include <cstdint>

#include "model/body_name.h"

namespace sferion {

const std::array<const char*, ColumnCount> ColumnTitles = {
    "Цвет", "Название", "Масса (кг)", "Радиус (м)", "X (м)", "Y (м)", "Z (м)", "Vx (м/с)", "Vy (м/с)", "Vz (м/с)",
};
const std::array<int, ColumnCount> ColumnWidths = {30, 70, 60, 60, 55, 55, 55, 55, 55, 55};

namespace {

std::array<float*, ColumnCount - FirstNumberColumn> NumberFields(TAstrel& body) {
  return {&body.M, &body.R, &body.P.X, &body.P.Y, &body.P.Z, &body.V.X, &body.V.Y, &body.V.Z};
}

}  // namespace

TQuantity ColumnQuantity(int column) {
  if (column == FirstNumberColumn) return TQuantity::Mass;
  return column >= FirstNumberColumn + 5 ? TQuantity::Speed : TQuantity::Length;
}

std::optional<float> CellValue(std::string_view text, int column, std::string_view separator) {
  return TryParseQuantity(text, ColumnQuantity(column), separator);
}

std::optional<ConvertError> CellError(std::string_view text, int column, std::string_view separator) {
  if (CellValue(text, column, separator)) return std::nullopt;
  const std::optional<TUnitValue> other = ReadNumberWithUnit(text, separator);
  if (!other) return ConvertError(text);
  return ConvertError(text, OtherQuantityText(column, other->Quantity));
}

std::string OtherQuantityText(int column, TQuantity other) {
  return std::string("the column \"") + ColumnTitles[static_cast<std::size_t>(column)] + "\" takes " +
         QuantityName(ColumnQuantity(column)) + ", not " + QuantityName(other);
}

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
  TAstrel copy = body;
  int column = FirstNumberColumn;
  for (const float* field : NumberFields(copy)) row[column++] = FormatNumberText(*field, separator);
  return row;
}

TableRow FilledRow(const TAstrel& body, std::string_view separator) {
  TableRow row(RowFromBody(body, separator));
  TAstrel copy = body;
  int column = FirstNumberColumn;
  for (const float* field : NumberFields(copy)) row.Kept[column++] = *field;
  return row;
}

TAstrel BodyFromRow(const TableRow& row, TColor color, std::string_view separator, std::size_t index) {
  TAstrel body;
  body.Color = color;
  body.Name = EncodeName(row.Texts[1]);
  int column = FirstNumberColumn;
  for (float* field : NumberFields(body)) {
    const std::optional<float> value =
        row.Kept[column] ? row.Kept[column] : CellValue(row.Texts[column], column, separator);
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
