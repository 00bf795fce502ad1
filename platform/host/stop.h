// Ways a front end ends a run from inside the program: thrown out of Machine::idle() (the only
// place a front end gets control while a program runs), unwound through every exec and caught
// by the launcher, which prints the message and exits with the code.
#pragma once

#include <stdexcept>
#include <string>

namespace platform::host {

class RunStopped : public std::runtime_error {
 public:
  RunStopped(int exit_code, const std::string& message)
      : std::runtime_error(message), exit_code_(exit_code) {}
  int exit_code() const { return exit_code_; }

 private:
  int exit_code_;
};

// The key script is used up and the program waits for input.
constexpr int kExitScriptEnded = 3;
// An expect step did not see its text within its time.
constexpr int kExitExpectFailed = 4;
// The window was closed.
constexpr int kExitWindowClosed = 130;

struct ScriptEnded : RunStopped {
  using RunStopped::RunStopped;
};
struct ExpectFailed : RunStopped {
  using RunStopped::RunStopped;
};
struct WindowClosed : RunStopped {
  using RunStopped::RunStopped;
};

}  // namespace platform::host
