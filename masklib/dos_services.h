// The library's services that touch DOS: running a command line through the command
// interpreter (optionally through the metafile display program), opening a file with the
// library's status, form and access codes and an error window when the open fails, and the
// fatal end that writes CHAIN.BAT so that the calling batch file ends its chain.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "masklib/mask_context.h"

namespace masklib {

// Codes of open_file_checked.
enum OpenStatusCode : int32_t {
  kOpenNew = 1,
  kOpenOld = 2,
  kOpenUnknown = 3,
  kOpenDelete = 4,  // open the existing file and remove it
  kOpenTest = 5,    // only test whether the file exists
};
inline constexpr int32_t kFormFormatted = 1;
inline constexpr int32_t kAccessDirect = 1;

// The longest path (directory and name) a file is opened by.
inline constexpr size_t kMaxPathLength = 70;

// Runs the first `length` characters of command (up to their last non-blank one) through
// the command interpreter. n != 0 puts "PELVO " in front; n > 0 also appends a blank and
// entry n of the screen block as two digits. A command that does not fit the 60-character
// buffer is refused with a beep; a failed run beeps once.
void run_dos_command(MaskContext& ctx, std::string_view command, int32_t length, int32_t n);

// Opens the file of name (name_length characters, behind the directory of directory
// number) on unit. status: -1 on entry makes a missing file return status 1 quietly;
// otherwise every failure shows the error window and ends through fatal_end_chain("ENDE ").
// status 0 after a successful open (also after kOpenDelete); with kOpenTest 1 when the file
// exists and 0 when not.
void open_file_checked(MaskContext& ctx, int32_t unit, int32_t& status, int32_t name_length,
                       std::string_view name, int32_t status_code, int32_t form_code,
                       int32_t access_code, int32_t record_length, int32_t directory_number);
// The path open_file_checked builds (directory of the number, then the trimmed name).
std::string library_path(const MaskContext& ctx, int32_t directory_number,
                         std::string_view name, int32_t name_length);
void close_unit(MaskContext& ctx, int32_t unit, int32_t& status);
void close_unit_keep(MaskContext& ctx, int32_t unit, int32_t& status);

// Writes CHAIN.BAT and ends the program: word "ENDE " ends the chain (two lines of 30
// blanks); another word names the next program (the word, then "CHAIN.BAT", each padded to
// 30 characters). Does not return.
[[noreturn]] void fatal_end_chain(MaskContext& ctx, std::string_view word);

// Writes CHAIN.BAT for word in the current directory; 0 or the DOS error code.
int32_t write_chain_batch(MaskContext& ctx, std::string_view word);
// The bytes fatal_end_chain writes for word.
std::string chain_batch_text(std::string_view word);

// A one-row message window at row 15 over a saved screen (colours 17 on 18): waits for a
// key or click and restores the screen. column 0 centres the window on the text.
void show_message_window(MaskContext& ctx, std::string_view message, int32_t column = 0);

}  // namespace masklib

namespace masklib {
// Writes the lines (each followed by CR LF) to path through a temporary file in the same
// directory that then takes the file's place, so that a failed write leaves the old file as
// it was. Gives 0 or the DOS error code.
int32_t replace_file_lines(MaskContext& ctx, const std::string& path,
                           const std::vector<std::string>& lines);
}  // namespace masklib
