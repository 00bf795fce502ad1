// The command interpreter of the virtual PC (its COMMAND.COM): internal commands, batch files,
// redirection, program resolution and the command log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Runs one command line as "COMMAND /C line" would and returns the exit code
  // (the ERRORLEVEL the line leaves).
  int run_line(std::string_view line);
  // Runs a batch file with its parameters (%0 is the batch file's name as given).
  int run_batch(std::string_view path, const std::vector<std::string>& params);
  // Runs the lines of `text` as a batch file named `name` (the lines of a batch stub).
  // Echo starts off: a stub stands for a program, not for a batch file the user reads.
  int run_batch_text(std::string_view name, std::string_view text,
                     const std::vector<std::string>& params);

  int errorlevel() const { return errorlevel_; }

  // The command log: every command line the interpreter runs, one line each (CP437).
  // The log belongs to the machine (Machine::set_command_log), so the interpreters of child
  // programs write to it too; this sets the machine's log.
  void set_log(std::function<void(std::string_view line)> log);

  // What CLS does on the console. Without it CLS clears nothing (headless). Child
  // interpreters use the hook of the machine's own interpreter.
  void set_clear_screen(std::function<void()> clear) { clear_screen_ = std::move(clear); }

  // Entry point of the registered program COMMAND (COMSPEC): "/C line" runs the line;
  // without /C it reads lines from standard input until EXIT or the end of input.
  int command_main(std::string_view tail);

 private:
  struct BatchFrame;

  // Runs the batch frames above `base` until they are done (batch files run one line at a
  // time; CALL pushes a frame, a batch file started without CALL replaces the running one).
  void run_frames(size_t base);
  bool push_batch(std::string_view path, std::string name, const std::vector<std::string>& params,
                  bool call);
  bool push_frame(std::unique_ptr<BatchFrame> frame, bool call);
  void execute(std::string_view line);  // one command line: redirections, then the command
  void dispatch(std::string_view line, bool call);  // a command without redirections
  bool run_internal(const std::string& name, std::string_view args);
  void truncate_frames(size_t base);
  void run_external(std::string_view word, std::string_view tail, bool call);
  std::string expand(std::string_view line) const;
  std::string prompt() const;

  void out(std::string_view text);
  void line_out(std::string_view text) { out(std::string(text) + "\r\n"); }
  // Says "Required parameter missing" or "Too many parameters" when the count is off.
  bool parameter_count_ok(size_t count, size_t fewest, size_t most);
  int read_key();  // a byte from standard input, -1 at the end of input

  // Internal commands.
  void cmd_copy(std::string_view args);
  void cmd_xcopy(std::string_view args);
  void cmd_del(std::string_view args);
  void cmd_md(std::string_view args);
  void cmd_cd(std::string_view args);
  void cmd_rd(std::string_view args);
  void cmd_ren(std::string_view args);
  void cmd_type(std::string_view args);
  void cmd_dir(std::string_view args);
  void cmd_echo(std::string_view args);
  void cmd_set(std::string_view args);
  void cmd_path(std::string_view args);
  void cmd_if(std::string_view args);
  void cmd_goto(std::string_view args);
  void cmd_call(std::string_view args);
  void cmd_shift();
  void cmd_pause();
  void cmd_cls();
  void cmd_ver();
  void cmd_exit();

  Machine& machine_;
  int errorlevel_ = 0;
  bool echo_ = true;
  bool exit_requested_ = false;
  bool in_batch_line_ = false;  // the line being run came from a batch frame
  std::function<void()> clear_screen_;
  std::vector<std::unique_ptr<BatchFrame>> batch_stack_;
  friend struct InterpreterAccess;
};

}  // namespace platform::shell
