// One command line: its redirections of standard input and output, then the command.
#include <string>

#include "platform/machine.h"
#include "platform/shell/shell_internal.h"

namespace platform::shell {

using namespace detail;

void Interpreter::execute(std::string_view line) {
  std::string command;
  std::string in_name, out_name;
  bool append = false;
  bool redirected = false;
  // REM lines are not scanned for redirections.
  {
    std::string_view l = ltrim(line);
    if (l.size() >= 3 && upper(l.substr(0, 3)) == "REM" &&
        (l.size() == 3 || is_delim(l[3]) || l[3] == '.')) {
      return;
    }
  }
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    if (c != '>' && c != '<') {
      command += c;
      ++i;
      continue;
    }
    bool app = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
    i += app ? 2 : 1;
    while (i < line.size() && is_blank(line[i])) ++i;
    size_t j = i;
    while (j < line.size() && !is_blank(line[j]) && line[j] != '<' && line[j] != '>' &&
           line[j] != '|') {
      ++j;
    }
    std::string name(line.substr(i, j - i));
    i = j;
    if (name.empty()) {
      line_out(kSyntaxError);
      return;
    }
    redirected = true;
    if (c == '<') {
      in_name = name;
    } else {
      out_name = name;
      append = app;
    }
  }

  // Standard input and output point at the files for this command; the old handles come back
  // however the command ends, also while an interrupt unwinds the run (never cut short).
  dos::Dos& d = machine_.dos();
  struct Saved {
    dos::Dos& d;
    int in = -1, out = -1;
    ~Saved() {
      const dos::Dos::InterruptHold hold(d);
      if (out >= 0) {
        d.force_duplicate(static_cast<uint16_t>(out), 1);
        d.close(static_cast<uint16_t>(out));
      }
      if (in >= 0) {
        d.force_duplicate(static_cast<uint16_t>(in), 0);
        d.close(static_cast<uint16_t>(in));
      }
    }
  } saved{d};
  // Puts the opened file behind a standard handle, keeping a copy of what was there.
  auto redirect = [&](uint16_t opened, uint16_t standard, int& kept) {
    auto dup = d.duplicate(standard);
    if (!dup.ok()) {
      d.close(opened);
      line_out(error_text(dup.error));
      return false;
    }
    kept = dup.value;
    d.force_duplicate(opened, standard);
    d.close(opened);
    return true;
  };
  if (!in_name.empty()) {
    auto h = d.open(in_name, dos::OpenMode::Read);
    if (!h.ok()) {
      line_out(kFileNotFound);
      return;
    }
    if (!redirect(h.value, 0, saved.in)) return;
  }
  if (!out_name.empty()) {
    dos::Result<uint16_t> h;
    if (append) {
      h = d.open(out_name, dos::OpenMode::Write);
      if (h.ok()) {
        d.seek(h.value, 0, dos::SeekFrom::End);
      } else if (h.error == dos::kFileNotFound) {
        h = d.create(out_name);
      }
    } else {
      h = d.create(out_name);
    }
    if (!h.ok()) {
      line_out(kFileCreationError);
      return;
    }
    if (!redirect(h.value, 1, saved.out)) return;
  }
  dispatch(redirected ? rtrim(command) : std::string_view(command), false);
  // Output cut short by a full disk (or a failing write) is not passed over in silence.
  if (saved.out >= 0 && d.write_failed(1)) {
    d.force_duplicate(static_cast<uint16_t>(saved.out), 1);
    d.close(static_cast<uint16_t>(saved.out));
    saved.out = -1;
    line_out(kDiskFull);
    errorlevel_ = 1;
  }
}

}  // namespace platform::shell
