/*
 * Loads, changes and stores the header lines and items of a file of fixed-length records.
 * open_print_header_file fills ctx.print_header and closes the file, so the other calls that take
 * a unit need the caller to have it open. The remaining get and set routines work on memory alone,
 * while store_header_line changes memory and file together.
 */
#include "masklib/print_header_file.h"

#include <algorithm>

#include "masklib/dos_services.h"
#include "masklib/text_routines.h"

namespace masklib {
namespace {

constexpr int32_t kRecordLength = 52;

// Low byte first, with the sign kept: the bytes FE FF give -2.
int32_t value16(std::string_view bytes, size_t at) {
  return int16_t(uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8));
}

// Just the low 16 bits survive, so 70000 comes back from value16 as 4464.
std::string bytes16(int32_t v) {
  const uint16_t u = uint16_t(v);
  return std::string{char(u & 0xFF), char(u >> 8)};
}

void check(int32_t n, int32_t max, const char* what) {
  if (n < 1 || n > max) throw RunStop(std::string("*F*") + what + ": N=" + std::to_string(n));
}

}  // namespace

void open_print_header_file(MaskContext& ctx, int32_t unit, int32_t& status,
                            int32_t name_length, std::string_view name) {
  PrintHeaderFile& h = ctx.print_header;
  for (int32_t i = 1; i <= 6; ++i) h.line[size_t(i)] = std::string(80, ' ');
  status = 0;
  open_file_checked(ctx, unit, status, name_length, name, kOpenUnknown, 0, kAccessDirect,
                    kRecordLength, 0);
  std::string record;
  if (ctx.files.read_record(unit, 1, record) == 0) h.first_value = value16(record, 0);
  for (int32_t i = 1; i <= 10; ++i) {
    if (ctx.files.read_record(unit, i + 4, record) != 0) continue;
    h.attribute[size_t(i)] = value16(record, 0);
    h.line[size_t(i)] = padded(record.substr(2, 50), 80);
  }
  ctx.files.close(unit);
}

void get_header_line(MaskContext& ctx, int32_t n, int32_t& attribute, std::string& text) {
  check(n, 10, "KOPFZEILE");
  attribute = ctx.print_header.attribute[size_t(n)];
  text = ctx.print_header.line[size_t(n)];
}

void set_header_line(MaskContext& ctx, int32_t n, int32_t attribute, std::string_view text) {
  check(n, 10, "KOPFZEILE");
  ctx.print_header.attribute[size_t(n)] = attribute;
  // Limited to the 50 characters a record can hold, then filled to the width of the lines in
  // memory.
  ctx.print_header.line[size_t(n)] = padded(padded(text, 50), 80);
}

void store_header_line(MaskContext& ctx, int32_t n, int32_t attribute, std::string_view text,
                       int32_t unit, int32_t& status) {
  set_header_line(ctx, n, attribute, text);
  status = ctx.files.write_record(unit, std::max(n + 4, 5), bytes16(attribute) + padded(text, 50));
}

void read_header_record(MaskContext& ctx, int32_t record, int32_t& count, std::string& text,
                        int32_t& value, int32_t unit) {
  std::string bytes;
  // After a failed read count is 0, and value and text keep what the caller had in them.
  count = 0;
  if (ctx.files.read_record(unit, record, bytes) != 0) return;
  value = value16(bytes, 0);
  text = bytes.substr(2, 50);
  count = len_trim(50, text);
}

void write_header_record(MaskContext& ctx, int32_t record, int32_t count, std::string_view text,
                         int32_t value, int32_t unit) {
  const int32_t n = std::clamp(count, 0, 50);
  // Text past count is written as blanks, so the record keeps its 52 bytes.
  ctx.files.write_record(unit, record, bytes16(value) + padded(padded(text, n), 50));
}

void get_header_item(MaskContext& ctx, int32_t n, int32_t& value, std::string& text) {
  check(n, 14, "KOPFWERT");
  value = ctx.print_header.item_value[size_t(n)];
  text = ctx.print_header.item[size_t(n)];
}

void read_header_items(MaskContext& ctx, int32_t unit) {
  PrintHeaderFile& h = ctx.print_header;
  for (int32_t r = 0; r < 2; ++r) {
    std::string bytes;
    if (ctx.files.read_record(unit, r + 2, bytes) != 0) continue;
    for (int32_t k = 0; k < 7; ++k) {
      // A record packs seven items of seven bytes, a 16-bit value and five characters. Item 9 has
      // r = 1 and k = 1 and starts at byte 7 of record 3.
      const size_t at = size_t(k) * 7;
      h.item_value[size_t(r * 7 + k + 1)] = value16(bytes, at);
      h.item[size_t(r * 7 + k + 1)] = bytes.substr(at + 2, 5);
    }
  }
}

}  // namespace masklib
