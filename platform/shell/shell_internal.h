// What the files of the command interpreter share: its messages, the words of command
// lines, and the running batch files. Not part of its interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/shell/interpreter.h"

namespace platform::shell {

namespace detail {

// The interpreter's messages, as DOS prints them.
inline constexpr std::string_view kBadCommand = "Bad command or file name";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPathNotFound = "Path not found";
inline constexpr std::string_view kInvalidDirectory = "Invalid directory";
inline constexpr std::string_view kUnableToCreateDirectory = "Unable to create directory";
inline constexpr std::string_view kCannotRemoveDirectory =
    "Invalid path, not directory,\r\nor directory not empty";
inline constexpr std::string_view kRenameFailed = "Duplicate file name or file not found";
// DOS's message for a drive letter that names no drive, as DOS prints it.
inline constexpr std::string_view kInvalidDrive =
    "Invalid drive spec"
    "ification";
inline constexpr std::string_view kLabelNotFound = "Label not found";
inline constexpr std::string_view kRequiredParameter = "Required parameter missing";
inline constexpr std::string_view kTooManyParameters = "Too many parameters";
inline constexpr std::string_view kAccessDenied = "Access denied";
inline constexpr std::string_view kDiskFull = "Insufficient disk space";
inline constexpr std::string_view kOntoItself = "File cannot be copied onto itself";
inline constexpr std::string_view kSyntaxError = "Syntax error";
inline constexpr std::string_view kFileCreationError = "File creation error";
inline constexpr std::string_view kBatchMissing = "Batch file missing";
inline constexpr std::string_view kExeError = "Error in EXE file";
inline constexpr std::string_view kNestedTooDeeply = "Programs nested too deeply";
inline constexpr std::string_view kPause = "Press any key to continue . . .";
inline constexpr std::string_view kDeleteAll =
    "All files in directory will be deleted!\r\nAre you sure (Y/N)?";
inline constexpr std::string_view kNoPath = "No Path";
inline constexpr std::string_view kVersion = "KORVINE-PC Version 1.00";

// A line longer than the command line DOS keeps (127 characters and the CR) is not run.
inline constexpr std::string_view kLineTooLong = "Line too long";
inline constexpr size_t kMaxLine = 127;

inline constexpr uint8_t kCtrlZ = 0x1a;

bool is_blank(char c);
bool is_delim(char c);
std::string upper(std::string_view s);
std::string_view ltrim(std::string_view s);
std::string_view rtrim(std::string_view s);
std::string_view trim(std::string_view s);
bool has_wildcard(std::string_view s);
// Words of a command's arguments: split at delimiters, a switch ("/X") a word of its own even
// when written against the word before it ("A.TXT/B").
std::vector<std::string> split_args(std::string_view s);
bool is_switch(std::string_view w);
// "C:\A\B.TXT" -> "C:\A\", "B.TXT" -> "", "C:B" -> "C:".
std::string dir_part(std::string_view p);
std::string name_part(std::string_view p);
std::string join(std::string_view dir, std::string_view name);
// A target name pattern applied to a source name as COPY and REN do: "?" takes the source's
// character at that place, "*" the rest of the source's name or extension.
std::string map_name(std::string_view pattern, std::string_view name);

// Lines of a batch text: LF or CR LF line ends; a Ctrl-Z ends the text.
std::vector<std::string> split_lines(std::string_view text);

// A label's name as GOTO compares it: upper case, the first eight characters.
std::string label_key(std::string_view s);
// "        3 file(s) copied": a count right-aligned in nine places, then the text.
std::string count_line(int n, std::string_view what);

struct FoundFile {
  std::string path;  // directory as the pattern gave it + the DOS name
  std::string name;
};

// The files (and with kDirectory in the mask the folders) a pattern finds, "." and ".." left
// out; `error` is what the search first answered.
std::vector<FoundFile> find_files(dos::Dos& d, std::string_view pattern, uint8_t mask,
                                  uint16_t& error);

// The message the interpreter shows for a DOS error code.
std::string error_text(uint16_t e);

}  // namespace detail

// A running batch file: its lines (read whole when it starts), the next line, %0 and its
// parameters (SHIFT drops the first), and the echo state to restore when the outermost
// batch file ends.
struct Interpreter::BatchFrame {
  std::vector<std::string> lines;
  size_t next = 0;
  std::vector<std::string> args;  // args[0] is %0
  bool echo_before = true;
};

}  // namespace platform::shell
