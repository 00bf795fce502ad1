// The command interpreter: its entry points, the prompt, and how a command word is found
// (internal command, drive change, program or batch file).
#include <cctype>
#include <string>

#include "platform/machine.h"
#include "platform/shell/shell_internal.h"

namespace platform::shell {

using namespace detail;

Interpreter::Interpreter(Machine& machine) : machine_(machine) {
  // The interpreter is the program COMMAND, so that a stub can name it. Child interpreters
  // find it registered already.
  if (!machine.programs().find("COMMAND")) {
    machine.programs().add("COMMAND", [](ProgramContext& context) {
      Interpreter child(context.machine);
      return child.command_main(context.tail);
    });
  }
}

Interpreter::~Interpreter() = default;

void Interpreter::set_log(std::function<void(std::string_view line)> log) {
  machine_.set_command_log(std::move(log));
}

// --- output and input ---

void Interpreter::out(std::string_view text) {
  machine_.check_break();
  if (!text.empty()) {
    machine_.dos().write(1, text.data(), static_cast<uint32_t>(text.size()));
  }
}

int Interpreter::read_key() {
  machine_.check_break();
  unsigned char c = 0;
  auto n = machine_.dos().read(0, &c, 1);
  if (!n.ok() || n.value == 0) return -1;
  return c;
}

std::string Interpreter::prompt() const {
  dos::Dos& d = machine_.dos();
  int drive = d.current_drive();
  auto dir = d.current_directory(drive);
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + (dir.ok() ? dir.value : "") + ">";
}

// --- entry points ---

int Interpreter::command_main(std::string_view tail) {
  size_t i = 0;
  while (i < tail.size()) {
    if (is_blank(tail[i])) {
      ++i;
      continue;
    }
    if (tail[i] == '/' && i + 1 < tail.size() && (tail[i + 1] == 'C' || tail[i + 1] == 'c')) {
      return run_line(tail.substr(i + 2));
    }
    // Other switches and words of the tail (/P, /E:size, the interpreter's directory) do
    // not change what runs.
    ++i;
    while (i < tail.size() && !is_blank(tail[i]) && tail[i] != '/') ++i;
  }
  exit_requested_ = false;
  int last = -1;
  while (!exit_requested_) {
    out(prompt());
    // Typed lines are shown as they are typed; lines from a file are not.
    auto dev = machine_.dos().handle_device(0);
    bool console = dev.ok() && dev.value == dos::Device::Con;
    std::string line;
    int c = read_key();
    if (c == '\n' && last == '\r') c = read_key();  // the LF of a CR LF pair
    if (c < 0 || c == kCtrlZ) break;
    while (c >= 0 && c != '\r' && c != '\n' && c != kCtrlZ) {
      if (c == '\b') {
        if (!line.empty()) {
          line.pop_back();
          if (console) out("\b \b");
        }
      } else {
        line += static_cast<char>(c);
        if (console) out(std::string(1, static_cast<char>(c)));
      }
      c = read_key();
    }
    last = c;
    out("\r\n");
    run_line(line);
    if (c < 0 || c == kCtrlZ) break;
  }
  return errorlevel_;
}

int Interpreter::run_line(std::string_view line) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{in_batch_line_, in_batch_line_};
  in_batch_line_ = false;
  exit_requested_ = false;
  size_t base = batch_stack_.size();
  std::string_view l = trim(line);
  if (l.size() > kMaxLine) {
    line_out(kLineTooLong);
    return errorlevel_;
  }
  if (!l.empty() && l[0] == '@') l = trim(l.substr(1));
  if (l.empty()) return errorlevel_;
  machine_.log_command(l);
  try {
    execute(l);
  } catch (...) {
    truncate_frames(base);
    throw;
  }
  run_frames(base);
  return errorlevel_;
}

void Interpreter::dispatch(std::string_view line, bool call) {
  std::string_view s = line;
  while (!s.empty() && is_delim(s.front())) s.remove_prefix(1);
  if (s.empty()) return;
  size_t e = 0;
  while (e < s.size() && !is_delim(s[e]) && s[e] != '/') ++e;
  std::string_view word = s.substr(0, e);
  // An internal command name may be written against its argument ("CD\", "ECHO.").
  size_t a = 0;
  while (a < word.size() && std::isalpha(static_cast<unsigned char>(word[a]))) ++a;
  if (a > 0 && (a == word.size() || word[a] == '.' || word[a] == '\\')) {
    if (run_internal(upper(word.substr(0, a)), s.substr(a))) return;
  }
  if (word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]))) {
    int drive = std::toupper(static_cast<unsigned char>(word[0])) - 'A';
    if (!machine_.dos().drive_mapped(drive)) {
      line_out(kInvalidDrive);
    } else {
      machine_.dos().select_drive(drive);
    }
    return;
  }
  run_external(word, s.substr(e), call);
}

// Resolves a command word as DOS does: NAME.COM, NAME.EXE, NAME.BAT in the current directory,
// then in each directory of PATH; a word with a directory is looked up only there.
void Interpreter::run_external(std::string_view word, std::string_view tail, bool call) {
  dos::Dos& d = machine_.dos();
  std::string name = name_part(word);
  std::vector<std::string> candidates;
  size_t dot = name.find('.');
  if (dot != std::string::npos) {
    std::string ext = upper(name.substr(dot + 1));
    if (ext == "COM" || ext == "EXE" || ext == "BAT") candidates.emplace_back(word);
  } else if (!name.empty()) {
    for (const char* ext : {".COM", ".EXE", ".BAT"}) candidates.push_back(std::string(word) + ext);
  }
  std::vector<std::string> dirs{""};
  if (word.find_first_of("\\:") == std::string_view::npos) {
    std::string path = d.environment().get("PATH").value_or("");
    size_t i = 0;
    while (i <= path.size()) {
      size_t e = path.find(';', i);
      if (e == std::string::npos) e = path.size();
      std::string_view dir = trim(std::string_view(path).substr(i, e - i));
      if (!dir.empty()) dirs.emplace_back(dir);
      i = e + 1;
    }
  }
  std::string found;
  for (const std::string& dir : dirs) {
    for (const std::string& c : candidates) {
      std::string p = join(dir, c);
      auto r = d.resolve(p);
      if (r.ok() && r.value.exists && !r.value.is_directory &&
          r.value.device == dos::Device::None) {
        found = r.value.dos_path();
        break;
      }
    }
    if (!found.empty()) break;
  }
  if (found.empty()) {
    // The interpreter itself needs no file: its name runs the one COMSPEC names.
    const std::string comspec = d.environment().get("COMSPEC").value_or("C:\\COMMAND.COM");
    const std::string own = name_part(comspec);
    const std::string asked = upper(name);
    if (word.find_first_of("\\:") == std::string_view::npos && !own.empty() &&
        (asked == upper(own) || asked + ".COM" == upper(own))) {
      found = comspec;
    }
  }
  if (found.empty()) {
    line_out(kBadCommand);
    return;
  }
  if (upper(found.substr(found.size() - 4)) == ".BAT") {
    std::vector<std::string> params;
    for (auto& w : split_args(tail)) params.push_back(std::move(w));
    push_batch(found, std::string(word), params, call);
    return;
  }
  auto result = machine_.exec(found, tail);
  if (result.ok()) {
    errorlevel_ = result.value;
    return;
  }
  switch (result.error) {
    case dos::kInsufficientMemory:
      line_out(kNestedTooDeeply);
      break;
    case dos::kInvalidFormat:
      line_out(kExeError);
      break;
    case dos::kAccessDenied:
      line_out(kAccessDenied);
      break;
    default:
      line_out(kBadCommand);
      break;
  }
}

}  // namespace platform::shell
