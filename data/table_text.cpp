/*
 * Converts the body table's rows to and from tab-separated clipboard text. RowsText writes the
 * shown texts, and ExactRowsText adds the packed colour and the bits of each kept single, which
 * RowsFromExactText reads back whole or not at all. Text from elsewhere is measured first by
 * OversizedPaste in one pass, then read by RowsFromText into cell texts, while RowsWithoutColour
 * marks which of those rows took black by default. Lines, Split and Blank are shared by every
 * reader, so all of them agree on what a line and a blank line are.
 */
#include "data/table_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <vector>

#include "data/number_text.h"
#include "model/colour.h"

namespace sferion {

namespace {

constexpr std::size_t NameAndNumbers = ColumnCount - 1;  // a line without the colour
// With the table's ten columns this is 10 shown fields, plus the packed colour, plus one kept
// value for each of the eight number columns, 19 in all.
constexpr std::size_t ExactFields = ColumnCount + 1 + (ColumnCount - FirstNumberColumn);

// Fixed width, most significant digit first; bits above `digits` nibbles are dropped, so
// Hexadecimal(0xAB, 4) is "00ab".
std::string Hexadecimal(std::uint32_t value, int digits) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int at = digits - 1; at >= 0; --at, value >>= 4) text[static_cast<std::size_t>(at)] = Digits[value & 0xF];
  return text;
}

// Exactly `digits` hex digits of either case and nothing else: from_chars takes no sign or "0x"
// for an unsigned value, and eight digits always fit the 32 bits.
std::optional<std::uint32_t> FromHexadecimal(std::string_view text, std::size_t digits) {
  if (text.size() != digits) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// Always at least one part: "" gives one empty part and "a\t\tb" gives "a", "", "b", so field
// counts stay exact.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t to = text.find(separator, from);
    parts.push_back(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

// The lines of a text, each without its CR; a last line break ends the last line rather
// than starting an empty one.
std::vector<std::string_view> Lines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some programs put first
  if (text.ends_with('\n')) text.remove_suffix(1);
  std::vector<std::string_view> lines = Split(text, '\n');
  for (std::string_view& line : lines)
    if (line.ends_with('\r')) line.remove_suffix(1);
  return lines;
}

bool Blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Column 0's own text, the swatch's space, is not written; the colour's text takes its place as
// the first field.
void AppendShown(std::string& text, const TableRow& row, TColor color) {
  text += ColourText(color);
  for (int c = 1; c < ColumnCount; ++c) {
    text += '\t';
    text += OneLine(row.Texts[static_cast<std::size_t>(c)]);
  }
}

// A number field of `column` as the table is to hold it, or why a typed cell would refuse it.
std::variant<std::string, TCellFault> NumberCell(std::string_view field, int column, std::string_view separator) {
  if (Blank(field)) return std::string();
  const std::variant<float, TCellFault> typed = ReadCell(field, column, separator);
  if (std::holds_alternative<float>(typed)) return std::string(field);
  // Otherwise the field is tried as a number in the other of "." and ",": with separator ",", the
  // field "1.5" becomes "1,5". When the separator is neither, both are tried in turn.
  for (std::string_view other : {std::string_view("."), std::string_view(",")}) {
    if (other == separator || !IsNumberText(field, other)) continue;
    // The grammar takes one separator at most, so this is the one.
    std::string text(field);
    const std::size_t at = text.find(other);
    if (at != std::string::npos) text.replace(at, other.size(), separator);
    return text;
  }
  return std::get<TCellFault>(typed);
}

}  // namespace

std::string ColourText(TColor color) {
  return "#" + Hexadecimal(static_cast<std::uint32_t>(RedOf(color)), 2) +
         Hexadecimal(static_cast<std::uint32_t>(GreenOf(color)), 2) +
         Hexadecimal(static_cast<std::uint32_t>(BlueOf(color)), 2);
}

std::optional<TColor> ColourFromText(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  // Exactly six digits after the '#': "#FF8000" gives red 255, green 128, blue 0, while "#fff" or
  // "#ff800000" gives nothing.
  const std::optional<std::uint32_t> rgb = FromHexadecimal(text.substr(1), 6);
  if (!rgb) return std::nullopt;
  return PackColor(static_cast<int>(*rgb >> 16), static_cast<int>((*rgb >> 8) & 0xFF), static_cast<int>(*rgb & 0xFF));
}

std::string RowsText(const TableState& rows) {
  std::string text;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    AppendShown(text, rows.Rows[r], r < rows.Colors.size() ? rows.Colors[r] : 0);
    text += '\n';
  }
  return text;
}

std::string ExactRowsText(const TableState& rows) {
  std::string text;
  for (std::size_t r = 0; r < rows.Rows.size(); ++r) {
    const TColor color = r < rows.Colors.size() ? rows.Colors[r] : 0;
    AppendShown(text, rows.Rows[r], color);
    text += '\t';
    // All eight digits, the high byte included, which ColourText leaves out.
    text += Hexadecimal(static_cast<std::uint32_t>(color), 8);
    for (int c = FirstNumberColumn; c < ColumnCount; ++c) {
      text += '\t';
      // A kept single is written as its bit pattern, so 1.0f becomes "3f800000" and signed zeros
      // and NaN payloads survive; a cell with no kept value leaves the field empty.
      if (const std::optional<float>& kept = rows.Rows[r].Kept[static_cast<std::size_t>(c)])
        text += Hexadecimal(std::bit_cast<std::uint32_t>(*kept), 8);
    }
    text += '\n';
  }
  return text;
}

std::optional<TableState> RowsFromExactText(std::string_view text) {
  TableState rows;
  for (std::string_view line : Lines(text)) {
    const std::vector<std::string_view> fields = Split(line, '\t');
    // Tabs in texts were written as spaces, so a line of this form has exactly ExactFields fields;
    // any other line, a blank one included, refuses the whole text.
    if (fields.size() != ExactFields) return std::nullopt;
    // The packed colour at index ColumnCount is used; the "#rrggbb" text in field 0 is ignored,
    // since it lacks the high byte.
    const std::optional<std::uint32_t> color = FromHexadecimal(fields[ColumnCount], 8);
    if (!color) return std::nullopt;
    TableRow row;
    row.Texts[0] = " ";  // the colour cell shows its swatch, not a text
    for (std::size_t c = 1; c < ColumnCount; ++c) row.Texts[c] = fields[c];
    for (std::size_t c = FirstNumberColumn; c < ColumnCount; ++c) {
      // Kept values follow the colour: column FirstNumberColumn is at index ColumnCount + 1, and
      // each later column is one further on.
      const std::string_view kept = fields[ColumnCount + 1 + c - FirstNumberColumn];
      if (kept.empty()) continue;
      const std::optional<std::uint32_t> bits = FromHexadecimal(kept, 8);
      if (!bits) return std::nullopt;
      row.Kept[c] = std::bit_cast<float>(*bits);
    }
    rows.Rows.push_back(std::move(row));
    rows.Colors.push_back(static_cast<TColor>(*color));
  }
  if (rows.Rows.empty()) return std::nullopt;
  return rows;
}

std::optional<RowsTextError> OversizedPaste(std::string_view text, std::size_t room) {
  RowsTextError error;
  std::size_t line = 1, rows = 0, field = 0;
  bool blank = true;
  const auto endField = [&] {
    // Only the first over-long field is recorded, with its line; a field of 300 Cyrillic letters,
    // 600 bytes, counts as 300 and is over the limit.
    if (field > LongestPastedField && error.Length == 0) {
      error.What = RowsTextError::LongField;
      error.Line = line;
      error.Length = field;
    }
    field = 0;
  };
  for (const char c : text) {
    if (c == '\n' || c == '\t') {
      endField();
      if (c == '\n') {
        rows += blank ? 0 : 1;
        blank = true;
        ++line;
      }
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      // Characters, not bytes: a UTF-8 sequence's continuation bytes are not counted.
      ++field;
      if (c != ' ') blank = false;
    }
  }
  // The text need not end in a line break, so its last field and line are counted here; a closing
  // LF adds nothing, since it leaves `blank` set.
  endField();
  rows += blank ? 0 : 1;
  // Too many rows outranks a long field: What is overwritten, though the Line and Length of a long
  // field found along the way stay set.
  if (rows > room) {
    error.What = RowsTextError::TooManyRows;
    error.Rows = rows;
    return error;
  }
  if (error.Length == 0) return std::nullopt;
  return error;
}

std::variant<TableState, RowsTextError> RowsFromText(std::string_view text, std::string_view separator) {
  TableState rows;
  const std::vector<std::string_view> lines = Lines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (Blank(lines[n])) continue;
    RowsTextError error;
    error.Line = n + 1;
    std::vector<std::string_view> fields = Split(lines[n], '\t');
    TColor color = 0;
    if (fields.size() == ColumnCount) {
      if (!Blank(fields[0])) {
        const std::optional<TColor> written = ColourFromText(fields[0]);
        if (!written) {
          error.What = RowsTextError::NotAColour;
          error.Text = fields[0];
          return error;
        }
        color = *written;
      }
      // With the colour field removed, ten-field and nine-field lines both have the name at 0 and
      // column c at c − 1.
      fields.erase(fields.begin());
    } else if (fields.size() != NameAndNumbers) {
      error.What = RowsTextError::FieldCount;
      error.Fields = fields.size();
      return error;
    }
    TableRow row;
    row.Texts[0] = " ";
    row.Texts[1] = fields[0];
    for (int c = FirstNumberColumn; c < ColumnCount; ++c) {
      const std::string_view field = fields[static_cast<std::size_t>(c - 1)];
      std::variant<std::string, TCellFault> cell = NumberCell(field, c, separator);
      if (const TCellFault* fault = std::get_if<TCellFault>(&cell)) {
        error.What = RowsTextError::NotANumber;
        error.Column = c;
        error.Text = field;
        error.Fault = *fault;
        return error;
      }
      row.Texts[static_cast<std::size_t>(c)] = std::move(std::get<std::string>(cell));
    }
    rows.Rows.push_back(std::move(row));
    rows.Colors.push_back(color);
  }
  if (rows.Rows.empty()) return RowsTextError{};
  return rows;
}

std::vector<bool> RowsWithoutColour(std::string_view text) {
  std::vector<bool> without;
  for (const std::string_view line : Lines(text)) {
    if (Blank(line)) continue;
    const std::vector<std::string_view> fields = Split(line, '\t');
    // Blank lines are skipped exactly as RowsFromText skips them, so entry k belongs to its row k;
    // no fields are checked, so the result means something only where RowsFromText succeeds.
    without.push_back(fields.size() != ColumnCount || Blank(fields[0]));
  }
  return without;
}

}  // namespace sferion
