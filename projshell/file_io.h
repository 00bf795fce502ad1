// The line and number rules the shell's text files share, and the small file steps its readers
// and writers are made of. Text files are lines ending CR LF; a number on a line of its own is
// written "-" or a blank, the digits and one trailing blank, and read by skipping blanks and
// taking the number up to a comma, a blank or the line end.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/errors.h"
#include "screenui/program_context.h"

namespace projshell {

// A run-time error of a shell file, with the name of the file: the shell's dialogs show both.
class FileError : public runtime::RuntimeError {
 public:
  FileError(int number, std::string path) : RuntimeError(number), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A number line that holds no number where the file needs one.
inline constexpr int kTypeMismatch = 13;

// A table entry past the size of its table.
inline constexpr int kSubscriptOutOfRange = 9;

// The number line of value: " 5 ", "-5 ".
std::string number_line(int32_t value);
// The leading number of a line: blanks skipped, the number up to a comma, a blank or the end;
// a line without one gives 0. Values beyond 16 bits are cut to the 16-bit range.
int16_t leading_number(const std::string& line);
// The leading number of a line, false when the line holds none (letters where a number stands).
bool strict_number(const std::string& line, int16_t& value);
// Comma line of numbers without blanks: "1,0,12".
std::string comma_line(const int16_t* values, int count);

// The file number the shell's work files use (FileNumber) when it is usable, else the
// highest free one.
int shell_file_number(screenui::ProgramContext& ctx);

bool file_found(screenui::ProgramContext& ctx, const std::string& name);

// The first `count` lines of a text file (error 62 when it has fewer; 53 when it is missing);
// a count of -1 reads every line up to the end. The file is closed in every case; a failure is
// a FileError naming path.
std::vector<std::string> read_text_lines(screenui::ProgramContext& ctx, int number,
                                         const std::string& path, int count);
// Writes the lines, each ending CR LF, as a new file; closed in every case (FileError).
void write_text_lines(screenui::ProgramContext& ctx, int number, const std::string& path,
                      const std::vector<std::string>& lines);

// Text put into a field of a random record: left-aligned, blank-padded or cut to width.
std::string fitted(std::string text, size_t width);

// A number without its sign blank, right-aligned in width characters ("   5"); a longer one
// stays whole.
std::string right_aligned_number(int32_t n, size_t width);

// The last three characters of a program identifier (its program number as text).
std::string program_digits(const std::string& id);
// Programs 078 and 082 keep the shell's values in COMMON.T60 across their own programs.
bool is_value_program(const std::string& id);

}  // namespace projshell
