// Console output of a run: CP437 to UTF-8 on standard output, DOS line ends as host line ends.
// When standard output is a terminal, the control bytes other than CR, LF, TAB, BS and BEL are
// written as the glyphs the screen shows for them, so a DOS text cannot send escape sequences
// to the host terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace launcher {

class ConsoleOut {
 public:
  ConsoleOut(std::FILE* to, bool terminal) : to_(to), terminal_(terminal) {}
  void write(std::string_view cp437);
  void finish();
  // The bytes write() would send, without sending them.
  std::string convert(std::string_view cp437);

 private:
  std::FILE* to_;
  bool terminal_;
  bool pending_cr_ = false;
};

}  // namespace launcher
