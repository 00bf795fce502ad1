// Start and end of a computation program: its identity, the configuration file BCONF, the
// version records VERSV, the environment file STAPCOM, the control file STEUERN and the
// last-position file LPOSN, the numbered parameters, the title field and the key line; at the
// end the program's hook, line 32 of BCONF rewritten and the text cursor homed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "masklib/mask_context.h"

namespace masklib {

struct ProgramStartArgs {
  int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
  std::string code;     // 5 characters; characters 3-5 are the program number
  std::string texts12;  // five 12-character texts
  std::string name;     // 50 characters
  std::string page_file;  // the print header file; blank for none
  std::string version;  // 5 characters; blank = take it from VERSV
  std::string date;     // 10 characters
  std::string texts5;   // five 5-character texts
  // 1: no version and environment files; 2: VERSV and STAPCOM only; other values: all.
  int32_t mode = 0;
};

void program_start(MaskContext& ctx, const ProgramStartArgs& args);
void program_end(MaskContext& ctx);
// The program's end hook (MaskContext::end_hook), empty unless the program set one; the first
// step of program_end.
void user_end_hook(MaskContext& ctx);

// Reads BCONF from the current directory: screen limits (line 3), colour table (19), pointer
// device (20), pointer position (32); exchanges the background colour, starts the pointer
// device, draws the key line. value becomes the field editor's arrow mode. A missing or short
// file is a run-time stop; a line 3, 19, 20 or 32 that does not read is shown in a message
// naming the line, and the built-in values are used.
void read_bconf(MaskContext& ctx, int32_t value);
// Skips blanks from position (1-based) and reads the next token (at most 9 characters) as an
// integer; position ends behind the token. FormatError for a token that is no integer.
void parse_config_value(int32_t n, std::string_view line, int32_t& position, int32_t& result);
// The pointer line (line 20, columns 1-4): the configured device, false for a line that does
// not hold 0, 1 or 2.
bool read_pointer_line(std::string_view line, PointerDevice& device);

// The title field text: name and "  V" + version centred in 40 columns.
std::string title_text(std::string_view name, std::string_view version);

// The colour table used when line 19 cannot be read.
extern const std::array<int32_t, 20> kDefaultColours;

// The environment and position files in the library's form.
void read_environment_file(MaskContext& ctx, int32_t unit);
void read_control_values(MaskContext& ctx, int32_t unit);
void write_control_values(MaskContext& ctx, int32_t line1, int32_t line5, int32_t line3,
                          int32_t line2, int32_t unit);
void read_position_file(MaskContext& ctx, int32_t unit, int32_t& status, int32_t& number,
                        std::string& text2, std::string& text3, std::string& text4,
                        std::string& text5);
void write_position_file(MaskContext& ctx, int32_t unit, int32_t& status, int32_t number,
                         std::string_view text2, std::string_view text3,
                         std::string_view text4, std::string_view text5);

// A number in the fewest characters, left-aligned in a 5-character field (a value that needs
// more keeps all its characters).
std::string short_number_field(int32_t value);

}  // namespace masklib
