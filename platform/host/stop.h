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

// The launcher's own exit codes, above the range the DOS programs use (0-63), so a run that
// the launcher ends is never taken for a program's result. --help prints this table.
constexpr int kExitUsage = 64;          // bad option or value, missing folder, no window
constexpr int kExitScriptError = 65;    // the key script cannot be read or has bad lines
constexpr int kExitScriptEnded = 66;    // the key script is used up and the program waits
constexpr int kExitExpectFailed = 67;   // an expect step did not see its text in time
constexpr int kExitStepsLeft = 68;      // the program ended before the key script did
constexpr int kExitInternal = 70;       // an internal error of the launcher
constexpr int kExitWriteFailed = 74;    // the printer file or the command log could not be written
constexpr int kExitInterrupted = 130;   // SIGINT or SIGTERM
constexpr int kExitWindowClosed = 130;  // the window was closed

struct ExitCodeRow {
  int code;
  const char* meaning;
};
inline constexpr ExitCodeRow kExitCodes[] = {
    {kExitUsage, "bad option or value, missing folder, unknown program, no window"},
    {kExitScriptError, "the key script cannot be read or has bad lines"},
    {kExitScriptEnded, "the key script is used up and the program waits for input"},
    {kExitExpectFailed, "an expect step did not see its text in time"},
    {kExitStepsLeft, "the program ended before the key script's last step"},
    {kExitInternal, "internal error"},
    {kExitWriteFailed, "the printer file or the command log could not be written"},
    {kExitInterrupted, "interrupted (SIGINT, SIGTERM) or the window was closed"},
};

struct ScriptEnded : RunStopped {
  using RunStopped::RunStopped;
};
struct ExpectFailed : RunStopped {
  using RunStopped::RunStopped;
};
struct StepsLeft : RunStopped {
  using RunStopped::RunStopped;
};
struct WindowClosed : RunStopped {
  using RunStopped::RunStopped;
};

}  // namespace platform::host
