// DOS load and execute: a program file on a drive is a small text stub that names a registered
// program or holds batch lines; the file COMSPEC names runs the interpreter.
#include <cctype>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform {

namespace {

constexpr std::string_view kProgramStub = "KORVINE-PC PROGRAM";
constexpr std::string_view kBatchStub = "KORVINE-PC BATCH";
constexpr std::string_view kDefaultComspec = "C:\\COMMAND.COM";
// A stub is a few lines; a batch stub may hold a longer script, but nothing near this.
constexpr size_t kMaxStubBytes = 1 << 20;

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::vector<std::string> split_words(std::string_view s) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) words.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string dos_path_of(const dos::Dos& d, std::string_view path) {
  auto r = d.resolve(path);
  return r.ok() ? r.value.dos_path() : upper(path);
}

// Reads a whole file through the DOS; false when it cannot be read or exceeds `limit`.
bool read_file(dos::Dos& d, std::string_view path, size_t limit, std::string& data,
               uint16_t& error) {
  auto h = d.open(path, dos::OpenMode::Read);
  if (!h.ok()) {
    error = h.error;
    return false;
  }
  data.clear();
  char buffer[4096];
  for (;;) {
    auto n = d.read(h.value, buffer, sizeof buffer);
    if (!n.ok()) {
      error = n.error;
      d.close(h.value);
      return false;
    }
    if (n.value == 0) break;
    data.append(buffer, n.value);
    if (data.size() > limit) {
      error = dos::kInvalidFormat;
      d.close(h.value);
      return false;
    }
  }
  d.close(h.value);
  return true;
}

}  // namespace

dos::Result<int> Machine::exec(std::string_view program_path, std::string_view tail) {
  using R = dos::Result<int>;
  if (exec_depth_ >= config_.max_exec_depth) return R::fail(dos::kInsufficientMemory);

  // What to run: a registered program (with the stub's words before the tail) or batch lines.
  shell::ProgramEntry entry;
  std::string name;
  std::string full_path;
  std::string full_tail(tail);
  std::string batch_lines;
  bool batch = false;

  std::string comspec = dos_.environment().get("COMSPEC").value_or(std::string(kDefaultComspec));
  full_path = dos_path_of(dos_, program_path);
  if (full_path == dos_path_of(dos_, comspec)) {
    const shell::ProgramEntry* found = programs_.find("COMMAND");
    if (!found) return R::fail(dos::kFileNotFound);
    entry = *found;
    name = "COMMAND";
  } else {
    auto resolved = dos_.resolve(program_path);
    if (!resolved.ok()) return R::fail(resolved.error);
    const dos::ResolvedPath& rp = resolved.value;
    if (rp.device != dos::Device::None || rp.is_directory) return R::fail(dos::kAccessDenied);
    if (!rp.exists) return R::fail(dos::kFileNotFound);
    std::string file = rp.components.empty() ? std::string() : rp.components.back();
    size_t dot = file.rfind('.');
    // Batch files are the interpreter's business; DOS cannot load them.
    if (dot != std::string::npos && file.substr(dot + 1) == "BAT") {
      return R::fail(dos::kInvalidFormat);
    }
    std::string data;
    uint16_t error = dos::kOk;
    if (!read_file(dos_, program_path, kMaxStubBytes, data, error)) return R::fail(error);
    size_t end = data.find_first_of("\r\n\x1a");
    std::string first = data.substr(0, end);
    while (!first.empty() && (first.back() == ' ' || first.back() == '\t')) first.pop_back();
    if (first == kBatchStub) {
      batch = true;
      if (end != std::string::npos && data[end] != '\x1a') {
        size_t next = end + 1;
        if (data[end] == '\r' && next < data.size() && data[next] == '\n') ++next;
        batch_lines = data.substr(next);
      }
    } else if (first.size() > kProgramStub.size() &&
               first.compare(0, kProgramStub.size(), kProgramStub) == 0 &&
               (first[kProgramStub.size()] == ' ' || first[kProgramStub.size()] == '\t')) {
      std::vector<std::string> words = split_words(first.substr(kProgramStub.size()));
      name = upper(words.front());
      const shell::ProgramEntry* found = programs_.find(name);
      if (!found) {
        if (unknown_program_.empty()) unknown_program_ = name;  // reported by the launcher
        return R::fail(dos::kInvalidFormat);
      }
      entry = *found;
      if (words.size() > 1) {
        std::string front;
        for (size_t i = 1; i < words.size(); ++i) front += " " + words[i];
        if (!full_tail.empty() && full_tail[0] != ' ' && full_tail[0] != '\t') front += ' ';
        full_tail = front + full_tail;
      }
    } else {
      return R::fail(dos::kInvalidFormat);
    }
  }

  // The program runs with its own handle table, one level deeper; whatever way it ends, the
  // parent's table, depth and break handler come back.
  struct Frame {
    Machine& m;
    int saved_handler;
    explicit Frame(Machine& machine) : m(machine), saved_handler(machine.break_handler_depth_) {
      ++m.exec_depth_;
      m.dos_.begin_program();
    }
    ~Frame() {
      m.dos_.end_program();
      --m.exec_depth_;
      m.break_handler_depth_ = saved_handler;
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
  };

  int code = 0;
  {
    Frame frame(*this);
    try {
      if (batch) {
        shell::Interpreter interpreter(*this);
        code = interpreter.run_batch_text(program_path, batch_lines, split_words(full_tail));
      } else {
        shell::ProgramContext context{*this, full_path, name, full_tail};
        code = entry(context);
      }
    } catch (const shell::ProgramExit& e) {
      code = e.code;
    } catch (const shell::BreakSignal&) {
      // A break handler of an outer program gets the break: this program just ends on the
      // way there. When the handler was this program's own, the program ends here, as DOS
      // ends a program on Ctrl-Break (exit code 0).
      if (break_handler_depth_ >= 0 && break_handler_depth_ < exec_depth_) throw;
      code = 0;
    }
  }
  return R{dos::kOk, code & 0xFF};
}

}  // namespace platform
