// The print header file: a direct-access file of 52-byte records (a 16-bit value and 50
// characters), from which the standard header lines and items of the print output come.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "masklib/mask_context.h"

namespace masklib {

// Opens the file and loads records 1 and 5-14 (header lines 1-10); lines whose record is
// missing stay blank. The file is closed again.
void open_print_header_file(MaskContext& ctx, int32_t unit, int32_t& status,
                            int32_t name_length, std::string_view name);
void get_header_line(MaskContext& ctx, int32_t n, int32_t& attribute, std::string& text);
void set_header_line(MaskContext& ctx, int32_t n, int32_t attribute, std::string_view text);
// Sets line n and writes it to record n + 4 (at least 5) of the file open on unit.
void store_header_line(MaskContext& ctx, int32_t n, int32_t attribute, std::string_view text,
                       int32_t unit, int32_t& status);
// One record: count is the length of its text (at most 50).
void read_header_record(MaskContext& ctx, int32_t record, int32_t& count, std::string& text,
                        int32_t& value, int32_t unit);
void write_header_record(MaskContext& ctx, int32_t record, int32_t count, std::string_view text,
                         int32_t value, int32_t unit);
void get_header_item(MaskContext& ctx, int32_t n, int32_t& value, std::string& text);
// Loads the fourteen items from records 2 and 3 of the file open on unit.
void read_header_items(MaskContext& ctx, int32_t unit);

}  // namespace masklib
