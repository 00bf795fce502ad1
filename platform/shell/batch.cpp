// Batch files: running their lines, parameters and variables, and the batch commands IF,
// GOTO, CALL and SHIFT.
#include <cctype>
#include <string>

#include "platform/machine.h"
#include "platform/shell/shell_internal.h"

namespace platform::shell {

using namespace detail;

// Each running batch file is a BatchFrame on batch_stack_, holding its lines, its arguments and
// the index of its next line. The run methods push a frame and call run_frames with the stack
// height before it, so frames below that height are left alone. run_frames expands the top frame's
// next line and executes it; the batch commands act on that top frame or dispatch another command.
// in_batch_line_ tells them a batch line is running, and is put back however a run ends.
int Interpreter::run_batch(std::string_view path, const std::vector<std::string>& params) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{in_batch_line_, in_batch_line_};
  in_batch_line_ = false;
  exit_requested_ = false;
  size_t base = batch_stack_.size();
  if (push_batch(path, std::string(path), params, true)) run_frames(base);
  return errorlevel_;
}

// Runs lines already in memory, with `name` as %0. Echo is off from the first line, and the
// caller's setting is kept in echo_before.
int Interpreter::run_batch_text(std::string_view name, std::string_view text,
                                const std::vector<std::string>& params) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{in_batch_line_, in_batch_line_};
  in_batch_line_ = false;
  exit_requested_ = false;
  size_t base = batch_stack_.size();
  auto frame = std::make_unique<BatchFrame>();
  frame->lines = split_lines(text);
  frame->args.emplace_back(name);
  frame->args.insert(frame->args.end(), params.begin(), params.end());
  bool echo = echo_;
  echo_ = false;
  frame->echo_before = echo;
  if (push_frame(std::move(frame), true)) run_frames(base);
  // run_frames has already restored echo when it ran; this covers a frame that push_frame refused.
  echo_ = echo;
  return errorlevel_;
}

// Only pushes the frame; running it is left to a run_frames loop. The whole file is read and
// closed first, so GOTO can search every line in memory.
bool Interpreter::push_batch(std::string_view path, std::string name,
                             const std::vector<std::string>& params, bool call) {
  dos::Dos& d = machine_.dos();
  auto h = d.open(path, dos::OpenMode::Read);
  if (!h.ok()) {
    line_out(kBatchMissing);
    return false;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    auto n = d.read(h.value, buffer, sizeof buffer);
    if (!n.ok() || n.value == 0) break;
    text.append(buffer, n.value);
  }
  d.close(h.value);
  auto frame = std::make_unique<BatchFrame>();
  frame->lines = split_lines(text);
  frame->args.push_back(std::move(name));
  frame->args.insert(frame->args.end(), params.begin(), params.end());
  frame->echo_before = echo_;
  return push_frame(std::move(frame), call);
}

bool Interpreter::push_frame(std::unique_ptr<BatchFrame> frame, bool call) {
  // Taking over the slot keeps the stack height, so a chain of such files never reaches
  // max_exec_depth. The inherited echo_before is the setting from before the first file of the
  // chain.
  if (!call && in_batch_line_ && !batch_stack_.empty()) {
    // A batch file started from a batch file without CALL takes the running one's place.
    frame->echo_before = batch_stack_.back()->echo_before;
    batch_stack_.back() = std::move(frame);
    return true;
  }
  if (static_cast<int>(batch_stack_.size()) >= machine_.config().max_exec_depth) {
    line_out(kNestedTooDeeply);
    return false;
  }
  batch_stack_.push_back(std::move(frame));
  return true;
}

// Echo comes from the lowest frame dropped, since that one saved the setting from before all those
// above it.
void Interpreter::truncate_frames(size_t base) {
  if (batch_stack_.size() > base) {
    echo_ = batch_stack_[base]->echo_before;
    batch_stack_.resize(base);
  }
}

void Interpreter::run_frames(size_t base) {
  struct Restore {
    bool& flag;
    bool saved;
    ~Restore() { flag = saved; }
  } restore{in_batch_line_, in_batch_line_};
  try {
    while (batch_stack_.size() > base && !exit_requested_) {
      machine_.check_break();
      // Fetched anew on each turn, because execute may push a frame or replace this one. Nothing
      // after execute may use `frame` or `raw`; `l` points into the local `line`.
      BatchFrame& frame = *batch_stack_.back();
      if (frame.next >= frame.lines.size()) {
        truncate_frames(batch_stack_.size() - 1);
        continue;
      }
      // The index moves on before the line runs, so GOTO can overwrite it and a caller resumes
      // after its CALL line.
      const std::string& raw = frame.lines[frame.next++];
      if (!ltrim(raw).empty() && ltrim(raw)[0] == ':') continue;  // a label
      // A line longer than DOS's command line, as written or once expanded, is not run.
      std::string line = raw.size() > kMaxLine ? std::string() : expand(raw);
      if (raw.size() > kMaxLine || line.size() > kMaxLine) {
        line_out(kLineTooLong);
        continue;
      }
      std::string_view l = trim(line);
      if (l.empty()) continue;
      bool quiet = false;
      if (l[0] == '@') {
        quiet = true;
        l = trim(l.substr(1));
        if (l.empty()) continue;
      }
      if (echo_ && !quiet) out("\r\n" + prompt() + std::string(l) + "\r\n");
      machine_.log_command(l);
      in_batch_line_ = true;
      execute(l);
    }
  } catch (...) {
    truncate_frames(base);
    throw;
  }
  truncate_frames(base);
}

// Scans once from left to right and does not expand inserted text again. With %1 = A, "%1%%2"
// gives "A%2": the pair becomes one percent sign and the 2 stays plain. A missing parameter or
// unset variable gives nothing.
std::string Interpreter::expand(std::string_view raw) const {
  const BatchFrame* frame = batch_stack_.empty() ? nullptr : batch_stack_.back().get();
  std::string r;
  size_t i = 0;
  while (i < raw.size()) {
    char c = raw[i];
    if (c != '%') {
      r += c;
      ++i;
      continue;
    }
    if (i + 1 < raw.size() && raw[i + 1] == '%') {
      r += '%';
      i += 2;
      continue;
    }
    if (i + 1 < raw.size() && std::isdigit(static_cast<unsigned char>(raw[i + 1]))) {
      size_t k = static_cast<size_t>(raw[i + 1] - '0');
      if (frame && k < frame->args.size()) r += frame->args[k];
      i += 2;
      continue;
    }
    size_t e = raw.find('%', i + 1);
    if (e == std::string_view::npos) {
      ++i;  // a lone percent sign is dropped
      continue;
    }
    auto value = machine_.dos().environment().get(upper(raw.substr(i + 1, e - i - 1)));
    if (value) r += *value;
    i = e + 1;
  }
  return r;
}

// --- batch commands ---

void Interpreter::cmd_if(std::string_view args) {
  dos::Dos& d = machine_.dos();
  std::string_view s = ltrim(args);
  auto take_word = [](std::string_view& v) {
    v = ltrim(v);
    size_t e = 0;
    while (e < v.size() && !is_blank(v[e])) ++e;
    std::string w(v.substr(0, e));
    v.remove_prefix(e);
    return w;
  };
  bool negate = false;
  // Words are taken from a copy, so `s` still holds the whole comparison when the first word is
  // neither NOT nor a keyword.
  std::string_view probe = s;
  if (upper(take_word(probe)) == "NOT") {
    negate = true;
    s = probe;
  }
  probe = s;
  std::string keyword = upper(take_word(probe));
  bool condition = false;
  if (keyword == "EXIST") {
    s = probe;
    std::string file = take_word(s);
    if (file.empty()) {
      line_out(kSyntaxError);
      return;
    }
    auto r = d.resolve(file);
    if (r.ok() && r.value.device != dos::Device::None) {
      // "DIR\NUL" exists when the directory does.
      std::string dir = dir_part(file);
      if (dir.empty()) {
        condition = true;
      } else {
        auto rd = d.resolve(dir);
        condition = rd.ok() && rd.value.exists && rd.value.is_directory;
      }
    } else {
      dos::FindData dta;
      condition = d.find_first(file, dos::kHidden | dos::kSystem, dta).ok();
    }
  } else if (keyword == "ERRORLEVEL") {
    s = probe;
    std::string number = take_word(s);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      line_out(kSyntaxError);
      return;
    }
    // True for any exit code at or above the number, so scripts test the highest first. Five
    // digits at most keep std::stoi within int.
    condition = errorlevel_ >= std::stoi(number.substr(0, 5));
  } else {
    size_t eq = s.find("==");
    if (eq == std::string_view::npos) {
      line_out(kSyntaxError);
      return;
    }
    // For `"%1"=="" GOTO END` without a parameter, both sides are `""` and `s` keeps " GOTO END".
    // Case matters, and the right side ends at the first blank.
    std::string_view a = trim(s.substr(0, eq));
    std::string_view rest = ltrim(s.substr(eq + 2));
    size_t e = 0;
    while (e < rest.size() && !is_blank(rest[e])) ++e;
    std::string_view b = rest.substr(0, e);
    s = rest.substr(e);
    condition = a == b;
  }
  // Checked before the condition is used, so a missing command is an error even when the condition
  // is false.
  if (trim(s).empty()) {
    line_out(kSyntaxError);
    return;
  }
  if (condition != negate) dispatch(ltrim(s), false);
}

void Interpreter::cmd_goto(std::string_view args) {
  if (!in_batch_line_ || batch_stack_.empty()) return;
  std::string_view s = args;
  while (!s.empty() && (is_delim(s.front()) || s.front() == ':')) s.remove_prefix(1);
  std::string key = label_key(s);
  BatchFrame& frame = *batch_stack_.back();
  if (!key.empty()) {
    // The search starts at the top of the file, so jumps go backward as well as forward, and the
    // first of two equal labels wins.
    for (size_t i = 0; i < frame.lines.size(); ++i) {
      std::string_view l = ltrim(frame.lines[i]);
      if (l.empty() || l[0] != ':') continue;
      if (label_key(l.substr(1)) == key) {
        frame.next = i + 1;
        return;
      }
    }
  }
  line_out(kLabelNotFound);
  frame.next = frame.lines.size();  // the batch file ends
}

void Interpreter::cmd_call(std::string_view args) {
  // The same dispatch as for IF's command, but with the flag that IF passes as false.
  dispatch(args, true);
}

void Interpreter::cmd_shift() {
  if (!in_batch_line_ || batch_stack_.empty()) return;
  auto& a = batch_stack_.back()->args;
  // Element 0 goes too: with arguments T, A, B, %0 becomes A and %1 becomes B.
  if (!a.empty()) a.erase(a.begin());
}

}  // namespace platform::shell
