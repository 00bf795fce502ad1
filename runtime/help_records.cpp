/*
 * Converts help index records between a struct and 28 bytes of decimal text, and pads help lines
 * to their record size. Packing appends the fields in order, while unpacking cuts them out at
 * fixed offsets, so the two must change together. Unpacking gives nothing as soon as one number
 * field is unreadable.
 */
#include "runtime/help_records.h"

#include "runtime/fixed_text.h"

namespace runtime {

namespace {

// Offsets from zero, so each is one less than the first byte position in the header's table.
constexpr size_t kFirstAt = 0, kLastAt = 4, kNameAt = 8, kColumnAt = 20, kRowAt = 22, kWidthAt = 24,
                 kHeightAt = 26;

bool is_filler(char c) {
  return c == ' ' || c == '\0';
}

}  // namespace

std::string help_number_field(int32_t value, size_t width) {
  const std::string digits = std::to_string(value);
  // A minus sign takes up one of the characters: -100 does not fit in a width of 3.
  if (digits.size() > width) return std::string(width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

std::string pack_help_index(const HelpIndexRecord& r) {
  std::string out;
  out += help_number_field(r.first, 4);
  out += help_number_field(r.last, 4);
  out += fixed_text(r.metafile_name, kHelpMetafileNameLength);
  out += help_number_field(r.column, 2);
  out += help_number_field(r.row, 2);
  out += help_number_field(r.width, 2);
  out += help_number_field(r.height, 2);
  return out;
}

std::optional<int32_t> help_field_value(std::string_view field) {
  size_t i = 0, end = field.size();
  while (i < end && is_filler(field[i])) ++i;
  while (end > i && is_filler(field[end - 1])) --end;
  if (i == end) return 0;
  bool negative = false;
  if (field[i] == '+' || field[i] == '-') {
    negative = field[i] == '-';
    ++i;
  }
  if (i == end) return std::nullopt;
  int64_t value = 0;
  for (; i < end; ++i) {
    if (field[i] < '0' || field[i] > '9') return std::nullopt;
    value = value * 10 + (field[i] - '0');
    // Checked at each digit, which keeps the 64-bit value from overflowing however long the field
    // is.
    if (value > INT32_MAX) return std::nullopt;
  }
  return int32_t(negative ? -value : value);
}

std::optional<HelpIndexRecord> unpack_help_index(std::string_view bytes) {
  // Bytes after the first 28 are ignored.
  if (bytes.size() < kHelpIndexRecordLength) return std::nullopt;
  HelpIndexRecord r;
  struct Field {
    int32_t* target;
    size_t at, width;
  };
  const Field fields[] = {{&r.first, kFirstAt, 4},   {&r.last, kLastAt, 4},
                          {&r.column, kColumnAt, 2}, {&r.row, kRowAt, 2},
                          {&r.width, kWidthAt, 2},   {&r.height, kHeightAt, 2}};
  for (const Field& f : fields) {
    // A field packed as asterisks fails here, so an index record with a number too large for its
    // field does not read back.
    const auto v = help_field_value(bytes.substr(f.at, f.width));
    if (!v) return std::nullopt;
    *f.target = *v;
  }
  r.metafile_name = std::string(bytes.substr(kNameAt, kHelpMetafileNameLength));
  return r;
}

std::string pack_help_text(std::string_view line) {
  return fixed_text(line, kHelpTextRecordLength);
}

}  // namespace runtime
