// The Windows services a program of the virtual PC calls: initialisation-file values, the
// Windows directory, message boxes, formatted texts and the LZ file copy. Texts are CP437
// bytes; every file is reached through the machine's DOS, never through host paths.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace platform {
class Machine;
}

namespace platform::windows {

// --- initialisation files and the Windows directory ---

// Copies the value of `key` in `section` of the initialisation file `file` into `buffer`, or
// `default_value` when the file, the section or the key is missing. Section and key match
// without regard to case; blanks around the value and stray carriage returns at the line end
// are dropped. The result is cut to the buffer's size less one and ended by a NUL; answers the
// number of characters copied (without the NUL). A file name without a drive or a directory
// names a file of the Windows directory.
int GetPrivateProfileString(Machine& m, std::string_view section, std::string_view key,
                            std::string_view default_value, std::span<char> buffer,
                            std::string_view file);

// Copies the Windows directory into `buffer` (with a NUL) and answers its length; when the
// buffer is too small nothing is copied and the answer is the size needed, NUL included.
uint16_t GetWindowsDirectory(Machine& m, std::span<char> buffer);

// --- message boxes ---

inline constexpr uint16_t kMbOk = 0x0000;
inline constexpr uint16_t kMbIconHand = 0x0010;
inline constexpr uint16_t kMbTaskModal = 0x2000;
inline constexpr int kIdOk = 1;

// Shows `text` in a box captioned `caption` and answers the button pressed. Caption and text
// always go to standard error and to the command log; the machine's presenter, when one is
// installed, then shows the box; without one the answer is OK at once.
int MessageBox(Machine& m, uint16_t owner_window, std::string_view text, std::string_view caption,
               uint16_t style);

// The presenter of a window front end: draws a framed box in the middle of the screen (the
// planes in mode 10h, the text buffer in the text mode) with the caption in its title bar and
// the text wrapped to at most the screen's width, waits until a key (taken from the keyboard)
// or a mouse click, puts back every byte the box covered and answers OK. When the front end
// says no input will come, it answers at once.
int show_message_box_on_screen(Machine& m, std::string_view caption, std::string_view text,
                               uint16_t style);
// Makes show_message_box_on_screen the machine's message box presenter.
void install_screen_message_box(Machine& m);

// --- formatted texts ---

// One argument of wsprintf: a text or a number.
class FormatArg {
 public:
  FormatArg(const char* text) : value_(std::string_view(text ? text : "")) {}
  FormatArg(std::string_view text) : value_(text) {}
  FormatArg(const std::string& text) : value_(std::string_view(text)) {}
  FormatArg(int n) : value_(static_cast<int64_t>(n)) {}
  FormatArg(unsigned n) : value_(static_cast<int64_t>(n)) {}
  FormatArg(long n) : value_(static_cast<int64_t>(n)) {}
  FormatArg(unsigned long n) : value_(static_cast<int64_t>(n)) {}
  const std::variant<std::string_view, int64_t>& value() const { return value_; }

 private:
  std::variant<std::string_view, int64_t> value_;
};

// Formats `format` with `args`: %s, %d and %u (16-bit values), %ld and %lu (32-bit), %x, %X,
// %lx, %lX, %c and %%, with the flag "-" (left-justify), "0" (zero fill) and a width. The
// format is only ever a fixed text of the program; a missing argument formats as nothing or
// 0, a text where a number is asked for as 0 and a number where a text is asked for as nothing.
std::string wsprintf(std::string_view format, std::initializer_list<FormatArg> args);

// --- the LZ file copy ---

inline constexpr uint16_t kOfRead = 0x0000;
inline constexpr uint16_t kOfWrite = 0x0001;
inline constexpr uint16_t kOfReadWrite = 0x0002;
inline constexpr uint16_t kOfShareMask = 0x0070;  // sharing modes: accepted, not enforced
inline constexpr uint16_t kOfCreate = 0x1000;

// Error answers of the LZ functions (all negative).
enum LzError : int {
  kLzBadInHandle = -1,
  kLzBadOutHandle = -2,
  kLzRead = -3,
  kLzWrite = -4,
  kLzGlobalAlloc = -5,
  kLzGlobalLock = -6,
  kLzBadValue = -7,
  kLzUnknownAlg = -8,
};

// What LZOpenFile tells about the file it opened.
struct OfStruct {
  bool fixed_disk = false;  // the file lies on a drive from C: on
  uint16_t error_code = 0;  // the DOS error of a failed open
  std::string path_name;    // the full DOS path of the file
};

// Opens `file` for the LZ copy: kOfRead opens an existing file, kOfCreate creates (or
// empties) one for writing. Answers an LZ handle (0 or more) or an LzError.
int LZOpenFile(Machine& m, std::string_view file, OfStruct& of, uint16_t style);

// Copies the source file to the target from the target's position on. A source in the SZDD
// compressed form is expanded; any other source is copied as it is. Answers the number of
// bytes written, or an LzError.
int32_t LZCopy(Machine& m, int source, int target);

// Closes an LZ handle; an unknown handle is ignored.
void LZClose(Machine& m, int handle);

}  // namespace platform::windows
