// The numbered parameters of the suite's programs, kept in the configuration file BCONF: its
// first 35 lines are read as 80-character text lines, the numbers found at fixed places fill
// the parameter table of 100 entries, and some entries are written back into their lines.
// run_with_param_file hands a window position to an external program this way. The line
// field routines do the parsing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "masklib/mask_context.h"

namespace masklib {

// Blanks the 35 lines, reads BCONF (through directory number entry 8) on unit and takes the
// parameters from their places. Lines 1-20 must be there; lines 21-35 are read while they
// can be read. A field that does not read as a number is a run-time stop naming the line.
void read_text_lines(MaskContext& ctx, int32_t& status, int32_t unit);
// Writes the lines back: every line the file had (also past line 35 and past 80 characters,
// unless the line was changed), each up to its last non-blank character.
void write_param_file(MaskContext& ctx, int32_t& status, int32_t unit);

// Entry n (1-100); a number outside is a run-time stop.
void get_param(MaskContext& ctx, int32_t n, int32_t& value);
float get_param_real(MaskContext& ctx, int32_t n);
// n outside 1-100: nothing. Entries 6-11, 29-33 and 63 are also written into their lines.
void set_param(MaskContext& ctx, int32_t n, int32_t value);

void run_with_param_file(MaskContext& ctx, int32_t unit, std::string_view command,
                         int32_t command_length, int32_t n, float r1, float r2, float r3,
                         float r4);

void get_param_line(MaskContext& ctx, int32_t n, int32_t length, std::string& text);
void set_param_line(MaskContext& ctx, int32_t n, int32_t length, std::string_view text);

// The n-th blank-separated field of the first length characters of line, read with its own
// width (1-9); 0 when there is no such field. FormatError for a field that is no integer.
void parse_number_field(int32_t& result, int32_t n, int32_t length, std::string_view line);
// The same field as a real: with a decimal point inside it and 1 to 7 characters after the
// point as Fw.d, else as an integer. Control characters up to the end of the field become
// blanks in line itself.
void parse_real_field(int32_t length, std::string& line, int32_t n, float& result);
// Replaces the n-th field by value written with the fewest characters (a negative value with
// its sign); values needing more than five characters leave the line unchanged.
void replace_number_field(int32_t value, int32_t n, int32_t length, std::string& line);

// Reals kept in 32-bit entries keep their bit pattern.
int32_t real_bits(float value);
float bits_real(int32_t bits);

}  // namespace masklib
