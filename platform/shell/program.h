// Registered DOS programs: our C++ entry points that a program-file stub on a drive names.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Machine;
}

namespace platform::shell {

// What a started program gets: the machine, the name it was started under and its command tail.
struct ProgramContext {
  Machine& machine;
  std::string program_path;  // DOS path of the program file ("C:\KORVINE\PKUNZIP.EXE")
  std::string name;          // registered name ("PKUNZIP")
  std::string tail;          // command tail as DOS passes it (usually starts with a blank)
  // The tail split into words at blanks and tabs (DOS has no quoting for programs).
  std::vector<std::string> args() const;
};

// Returns the program's exit code (0-255).
using ProgramEntry = std::function<int(ProgramContext&)>;

// Thrown by a program to end at once with an exit code (DOS terminate, INT 21h 4Ch);
// the exec call catches it.
struct ProgramExit {
  int code = 0;
};

// Raised where DOS checks for Ctrl-Break / Ctrl-C while a break handler is installed;
// it unwinds to the program that installed the handler.
struct BreakSignal {};

class ProgramRegistry {
 public:
  void add(std::string_view name, ProgramEntry entry);  // name upper case, no extension
  const ProgramEntry* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, ProgramEntry, std::less<>> entries_;
};

}  // namespace platform::shell
