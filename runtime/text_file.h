// C-style streams on the machine's DOS for the helper programs written in C: open, formatted
// write, close. Text mode writes each "\n" as CR LF.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::dos {
class Dos;
}

namespace runtime {

class TextFile {
 public:
  // Modes "w" (create or truncate) and "a" (append, created when missing), each optionally
  // followed by "t" (text, the default) or "b" (binary). Gives null when the file cannot be
  // opened or the mode is not one of these.
  static std::unique_ptr<TextFile> open(platform::dos::Dos& dos, std::string_view path,
                                        std::string_view mode);
  // Closes the file when close() was not called. After an interrupt of the run it writes
  // nothing more and cuts a file it appended to back to its length at the open.
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // fprintf: the number of characters formatted, or -1 after a write error.
  int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // fputs: 0, or -1 after a write error.
  int puts(std::string_view text);
  // fclose: writes what is buffered and closes; 0 on success, -1 when a write or the close
  // failed.
  int close();

 private:
  TextFile(platform::dos::Dos& dos, uint16_t handle, bool text, int64_t appended_from);
  void add(std::string_view bytes);
  bool flush();

  platform::dos::Dos& dos_;
  uint16_t handle_;
  bool text_;
  int64_t appended_from_;  // the length of a file opened to append to, else -1
  bool open_ = true;
  bool failed_ = false;
  std::string pending_;
};

}  // namespace runtime
