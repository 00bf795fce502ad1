// The command interpreter of the virtual PC (its COMMAND.COM): internal commands, batch files,
// redirection, program resolution and the command log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Machine;
}

namespace platform::shell {

class Interpreter {
 public:
  explicit Interpreter(Machine& machine);

  // Runs one command line as "COMMAND /C line" would and returns the exit code
  // (the ERRORLEVEL the line leaves).
  int run_line(std::string_view line);
  // Runs a batch file with its parameters (%0 is the batch file's name as given).
  int run_batch(std::string_view path, const std::vector<std::string>& params);

  int errorlevel() const { return errorlevel_; }

  // The command log: every command line the interpreter runs, one line each (CP437).
  void set_log(std::function<void(std::string_view line)> log) { log_ = std::move(log); }

  // Entry point of the registered program COMMAND (COMSPEC): "/C line" runs the line;
  // without /C it reads lines from standard input until EXIT or the end of input.
  int command_main(std::string_view tail);

 private:
  Machine& machine_;
  int errorlevel_ = 0;
  std::function<void(std::string_view)> log_;
  friend struct InterpreterAccess;
  struct BatchFrame;
  std::vector<BatchFrame*> batch_stack_;
};

}  // namespace platform::shell
