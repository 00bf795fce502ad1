// The table of internal commands and the commands that touch neither files nor batch
// files: ECHO, SET, PATH, PAUSE, CLS, VER and EXIT.
#include <string>

#include "platform/machine.h"
#include "platform/shell/shell_internal.h"

namespace platform::shell {

using namespace detail;

// Returns whether the name is an internal command, not whether it succeeded; false lets dispatch
// go on to a drive change or a program. `name` must be upper case, and `args` starts directly
// after the letters, separator included.
bool Interpreter::run_internal(const std::string& name, std::string_view args) {
  if (name == "COPY") {
    cmd_copy(args);
  } else if (name == "XCOPY") {
    cmd_xcopy(args);
  } else if (name == "DEL" || name == "ERASE") {
    cmd_del(args);
  } else if (name == "MD" || name == "MKDIR") {
    cmd_md(args);
  } else if (name == "CD" || name == "CHDIR") {
    cmd_cd(args);
  } else if (name == "RD" || name == "RMDIR") {
    cmd_rd(args);
  } else if (name == "REN" || name == "RENAME") {
    cmd_ren(args);
  } else if (name == "TYPE") {
    cmd_type(args);
  } else if (name == "DIR") {
    cmd_dir(args);
  } else if (name == "ECHO") {
    cmd_echo(args);
  } else if (name == "SET") {
    cmd_set(args);
  } else if (name == "PATH") {
    cmd_path(args);
  } else if (name == "IF") {
    cmd_if(args);
  } else if (name == "GOTO") {
    cmd_goto(args);
  } else if (name == "CALL") {
    cmd_call(args);
  } else if (name == "SHIFT") {
    cmd_shift();
  } else if (name == "PAUSE") {
    cmd_pause();
  } else if (name == "REM") {
  } else if (name == "CLS") {
    cmd_cls();
  } else if (name == "VER") {
    cmd_ver();
  } else if (name == "EXIT") {
    cmd_exit();
  } else {
    return false;
  }
  return true;
}

void Interpreter::cmd_echo(std::string_view args) {
  if (args.empty()) {
    line_out(echo_ ? "ECHO is on" : "ECHO is off");
    return;
  }
  // The character after ECHO separates; "ECHO." prints an empty line.
  std::string_view text = args.substr(1);
  // ON and OFF switch echo only after a blank, so "ECHO.ON" prints "ON". Text is printed from the
  // second character on, with further blanks kept.
  if (is_blank(args[0])) {
    std::string word = upper(trim(text));
    if (word.empty()) {
      line_out(echo_ ? "ECHO is on" : "ECHO is off");
      return;
    }
    if (word == "ON" || word == "OFF") {
      echo_ = word == "ON";
      return;
    }
  }
  line_out(text);
}

void Interpreter::cmd_set(std::string_view args) {
  dos::Environment& env = machine_.dos().environment();
  std::string_view s = ltrim(args);
  if (trim(s).empty()) {
    for (const auto& [name, value] : env.entries()) line_out(name + "=" + value);
    return;
  }
  size_t eq = s.find('=');
  // Without "=" or with nothing before it there is no name to set.
  if (eq == std::string_view::npos || eq == 0) {
    line_out(kSyntaxError);
    return;
  }
  // Split at the first "=", so "SET x=a=b" stores "a=b" under X. The value keeps its case and its
  // blanks.
  std::string name = upper(s.substr(0, eq));
  std::string_view value = s.substr(eq + 1);
  // "SET X=" removes the variable instead of storing an empty one.
  if (value.empty()) {
    env.unset(name);
  } else {
    env.set(name, value);
  }
}

void Interpreter::cmd_path(std::string_view args) {
  dos::Environment& env = machine_.dos().environment();
  std::string_view s = args;
  while (!s.empty() && (is_blank(s.front()) || s.front() == '=')) s.remove_prefix(1);
  // The loop above takes blanks and "=" alike, so "PATH C:\DOS" and "PATH=C:\DOS" end up the same
  // here.
  s = rtrim(s);
  if (s.empty()) {
    auto path = env.get("PATH");
    line_out(path ? "PATH=" + *path : std::string(kNoPath));
    return;
  }
  // A lone ";" removes PATH; without this case it would be stored as the search path.
  if (s == ";") {
    env.unset("PATH");
    return;
  }
  env.set("PATH", upper(s));
}

void Interpreter::cmd_pause() {
  out(kPause);
  // At the end of input read_key returns -1 at once, so PAUSE does not hang on an exhausted
  // redirected file.
  int c = read_key();
  (void)c;
  out("\r\n");
}

void Interpreter::cmd_cls() {
  // Clears the console only; with output redirected there is nothing to clear.
  auto dev = machine_.dos().handle_device(1);
  if (!dev.ok() || dev.value != dos::Device::Con) return;
  const auto& hook = machine_.shell().clear_screen_;
  // Calling an empty std::function would throw, so a machine without a hook skips the call.
  if (hook) hook();
}

void Interpreter::cmd_ver() {
  line_out("");
  line_out(kVersion);
  line_out("");
}

void Interpreter::cmd_exit() {
  // Only a request: the loop in command_main sees it once run_line is back. run_line clears the
  // flag at its start, so it never carries over from an earlier line.
  exit_requested_ = true;
}

}  // namespace platform::shell
