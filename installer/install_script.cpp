/*
 * Reads a unit's script line by line and carries out its numbered commands. run_unit_script makes
 * the target directory current, checks that the script exists and starts a ScriptRun, whose run()
 * feeds parsed lines to execute(). Jumps share the open file with run(): search() consumes lines,
 * so execution continues behind the label found, and going back is not possible. The last command
 * number lives in InstallerState and therefore carries over from one unit to the next.
 */
#include "installer/install_script.h"

#include <cmath>

#include "devices/keyboard.h"
#include "installer/boxes.h"
#include "platform/machine.h"
#include "runtime/files.h"
#include "runtime/numbers.h"
#include "screenui/drive_services.h"
#include "screenui/screen_header.h"

namespace installer {

namespace {

using screenui::ExitKeyClass;

std::string ltrim(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

std::string rtrim(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

constexpr int kScript = 1;  // file number of the open script

// One run of a unit's script.
class ScriptRun {
 public:
  ScriptRun(Installer& in, std::string unit) : in_(in), unit_(std::move(unit)) {}

  void run() {
    auto& files = in_.ui.files;
    files.open(kScript, unit_ + "HD", runtime::FileMode::Input);
    // Once stop_ is set the loop ends without closing the script; install_unit does that
    // afterwards. The end of the file closes it here.
    while (!stop_) {
      if (files.eof(kScript)) {
        files.close_all();
        return;
      }
      const std::string line = files.line_input(kScript);
      // Without this test an empty line would count as a line without "@" and repeat the last
      // command.
      if (line.empty()) continue;
      const ScriptLine parsed = parse_script_line(line, in_.state.ScriptCommand);
      execute(parsed.command, parsed.operands);
    }
  }

 private:
  void progress(const std::string& text) { progress_text(in_, text); }
  const std::string& program_drive() const { return in_.state.ProgramDrive; }

  void execute(int16_t command, const std::string& operands) {
    switch (command) {
      case 1:
        make_directory(operands);
        break;
      case 2:
        copy(operands, program_drive(), "COPY ");
        break;
      case 3:
        copy(operands, in_.state.DataDrive, " COPY ");
        break;
      case 4:
        question(operands);
        break;
      case 6:
        print_at(operands);
        break;
      case 7: {
        // The operands are joined directly to the unit path, which ends with a backslash, so they
        // have to begin with the archive name. The option -o lets PKUNZIP overwrite existing files
        // without asking.
        const std::string line =
            program_drive() + ":\\KORVINE\\PKUNZIP -o " + unit_ + operands + " > NUL";
        progress(" " + line + " ");
        shell_command(in_, line);
        break;
      }
      case 8:
        progress(" SHELL " + operands + " ");
        shell_command(in_, ltrim(operands));
        break;
      case 9:
        if_exist(operands);
        break;
      case 10:
        screenui::draw_screen_header(in_.ui);
        break;
      case 11:
        change_drive(program_drive());
        break;
      case 12:
        change_drive(in_.state.DataDrive);
        break;
      case 13:
        // An unconditional jump: "@13 7" reads on to the label line "@57", showing the label lines
        // it passes on the way.
        search(runtime::cint(runtime::val(operands)), true);
        break;
      case 14:
        wait_for_enter();
        break;
      default:
        break;  // 5 is a label; other numbers do nothing
    }
  }

  void make_directory(const std::string& path) {
    progress(" CD/MD " + path + " ");
    int16_t result = 0;
    screenui::make_and_enter_path(in_.ui, result, path);
    if (result != 0) {
      in_.ui.common.request.GeneralText = " VERZEICHNIS " + path + " KANN NICHT ANGELEGT WERDEN ";
      // Reached when error_box returns normally. If the box is left with ESC, the exception ends
      // the script instead.
      error_box(in_);
      stop_ = true;
    }
  }

  // Commands 2 and 3: "source target", the source in the unit, the target on `drive`.
  void copy(const std::string& operands, const std::string& drive, const char* verb) {
    const std::string words = ltrim(operands);
    const size_t blank = words.find(' ');
    // A single word has no target, so the line is passed over without a copy.
    if (blank == std::string::npos) return;
    const std::string source = words.substr(0, blank);
    const std::string target = ltrim(words.substr(blank + 1));
    const std::string line = verb + unit_ + source + " " + drive + ":" + target + " > NUL";
    progress(" " + line + " ");
    shell_command(in_, line);
  }

  void print_at(const std::string& operands) {
    NumberReader numbers(operands);
    int16_t row = 0, column = 0;
    // A line without both numbers is passed over (there is nowhere to print it).
    if (!numbers.next(row) || !numbers.next(column)) return;
    screenui::locate_text(in_.ui, row, column);
    // What remains after the second comma is printed as it stands, further commas included:
    // "5,10,Ja, bitte" puts "Ja, bitte" at row 5, column 10.
    in_.ui.console.print_line(numbers.rest());
  }

  // The operands are a file and two label numbers: "C:\X.EXE,20,30" goes on at label 20 when the
  // file exists and at label 30 when it does not. With one number, as in "C:\X.EXE,20", both cases
  // lead to label 20, because NumberReader repeats a last number.
  void if_exist(const std::string& operands) {
    const size_t comma = operands.find(',');
    if (comma == std::string::npos || comma + 1 == operands.size()) return;
    const std::string file = operands.substr(0, comma);
    NumberReader numbers(operands.substr(comma + 1));
    int16_t yes = 0, no = 0;
    if (!numbers.next(yes) || !numbers.next(no)) return;
    progress(" IF EXIST " + file + " ");
    int16_t found = 0;
    screenui::file_exists(in_.ui, found, file);
    search(found == 2 ? yes : no, false);
  }

  // Takes row, column, preset answer and the labels for yes and no: "12,20,1,30,40" asks at row
  // 12, column 20 with 1 preset, then jumps to label 30 for the answer 1 and to label 40 for
  // another value. With an empty number text the question is skipped and the script goes on with
  // the next line.
  void question(const std::string& operands) {
    NumberReader numbers(operands);
    int16_t row = 0, column = 0, answer = 0, yes = 0, no = 0;
    if (!numbers.next(row) || !numbers.next(column) || !numbers.next(answer) ||
        !numbers.next(yes) || !numbers.next(no))
      return;
    auto& common = in_.ui.common;
    auto& request = common.request;
    // Keeps the script's preset, which is offered again on each round; an answer already typed is
    // not carried over when the field is repeated.
    const int16_t fallback = answer;
    for (;;) {
      common.MK = 1;
      bool ask_again = false;
      for (;;) {  // the field, until it gives an answer
        request.FieldRow = row;
        request.FieldCol = column;
        request.FieldValue = fallback;
        request.PreviousValue = fallback;
        request.FieldFormat = "#";
        request.YesNo = 1;
        choose_item(in_);
        const ExitKeyClass k = common.ExitKeyClass;
        // Leaves the whole installation, not just this script: the exception passes through run()
        // to install_loop, which restores the start drive and passes it on.
        if (k == ExitKeyClass::Esc) throw ToFinish{};
        if (k == ExitKeyClass::Up || k == ExitKeyClass::PgUp) continue;
        answer = runtime::cint(request.FieldValue);
        if (k == ExitKeyClass::None && common.MK == 1) {
          common.MK = 2;
          continue;
        }
        break;
      }
      for (;;) {  // the continue key
        prompt_and_wait(in_);
        const ExitKeyClass k = common.ExitKeyClass;
        if (k == ExitKeyClass::Esc) throw ToFinish{};
        if (k == ExitKeyClass::Down) continue;
        ask_again = k == ExitKeyClass::Up || k == ExitKeyClass::PgUp;
        break;
      }
      if (!ask_again) break;
    }
    draw_unit_header(in_);
    search(answer == 1 ? yes : no, false);
  }

  void change_drive(const std::string& letter) {
    progress(" Auf " + letter + " wechseln ");
    select_drive_letter(in_, letter);
  }

  // Reads on to the line after the label line of `target`; the end of the script stops it.
  void search(int16_t target, bool show_labels) {
    auto& files = in_.ui.files;
    while (!files.eof(kScript)) {
      const std::string line = files.line_input(kScript);
      // Lines passed over here do not go through parse_script_line, so ScriptCommand keeps the
      // number of the command that jumped. A line without "@" directly after the label would run
      // that command again.
      if (line.size() < 3 || line.compare(0, 2, "@5") != 0) continue;
      if (show_labels) progress(" label nr." + line.substr(2) + " ");
      if (is_label_line(line, target)) return;
    }
    // A missing label, or one that stands before the jump, ends the script in this way without a
    // message.
    stop_ = true;
  }

  void wait_for_enter() {
    platform::Machine& m = in_.ui.machine;
    for (;;) {
      int16_t ch = 0;
      devices::key_read(m, ch);
      // 13 is the Enter key; other keys are read and dropped.
      if (ch == 13) return;
      // No key will ever come again: waiting on would never end.
      if (ch == 0x1A && m.input_ended()) return;
    }
  }

  Installer& in_;
  std::string unit_;  // ends with a backslash
  bool stop_ = false;
};

}  // namespace

ScriptLine parse_script_line(const std::string& line, int16_t& last) {
  if (line.empty() || line[0] != '@') return {last, line};
  const size_t blank = line.find(' ');
  // For "@13 7" the blank is at index 3, so two characters from index 1 give "13" and the operands
  // are "7".
  const std::string number =
      line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
  last = runtime::cint(runtime::val(number));
  if (blank == std::string::npos || blank + 1 == line.size()) return {last, line};
  return {last, line.substr(blank + 1)};
}

bool is_label_line(const std::string& line, int16_t target) {
  // In normal reading the label "@57" parses as command 57, which execute() ignores; just a search
  // treats it as label 7.
  if (line.size() < 3 || line.compare(0, 2, "@5") != 0) return false;
  return runtime::val(line.substr(2)) == static_cast<double>(target);
}

bool NumberReader::next(int16_t& number) {
  const size_t comma = text_.find(',');
  if (comma != std::string::npos) {
    number = runtime::cint(runtime::val(text_.substr(0, comma)));
    // Cuts off the number and its comma. "5," therefore gives 5 and leaves an empty text, so the
    // following call returns false.
    text_ = text_.substr(comma + 1);
    return true;
  }
  if (!text_.empty()) {
    number = runtime::cint(runtime::val(text_));
    return true;
  }
  ended_ = true;
  return false;
}

void select_drive_letter(Installer& in, const std::string& letter) {
  if (letter.empty()) return;
  const int16_t mode = 2;
  // Counts from 'A' = 0, so "C" gives 2, the same numbering as StartDriveNumber. The letter has to
  // be upper case: "c" would give 34.
  int16_t drive = static_cast<int16_t>(static_cast<unsigned char>(letter[0]) - 65);
  screenui::select_drive(in.ui, mode, drive);
}

void draw_unit_header(Installer& in) {
  screenui::draw_screen_header(in.ui);
  const auto& programs = in.state.Programs;
  const int cell = ProgramTable::cell(in.state.CurrentRow, in.state.CurrentModule);
  const std::string name = cell >= 0 && cell < ProgramTable::kCells ? programs.Name[cell] : "";
  std::string& text = in.ui.common.request.GeneralText;
  // Table names are padded to 30 characters; without the trim the box would be too wide and the
  // name off centre.
  text = rtrim(" INSTALLATION VON " + name) + " ";
  message_box(in, centred_column(text.size()), 13);
}

void run_unit_script(Installer& in, const std::string& unit_directory) {
  const std::string unit = unit_directory + "\\";
  // Frees the script's file number, which an earlier script may still hold, before ScriptRun opens
  // it.
  in.ui.files.close_all();
  select_drive_letter(in, in.state.ProgramDrive);
  int16_t result = 0;
  screenui::make_and_enter_path(in.ui, result, "\\KORVINE");
  const std::string script = unit + "HD";
  progress_text(in, " 1 suchen von " + script + " ");
  int16_t found = 0;
  screenui::file_exists(in.ui, found, script);
  // A missing script costs this unit alone: after the warning box returns, the install loop
  // carries on with the set-up programs and the next unit.
  if (found != 2) {
    in.ui.common.request.GeneralText = " " + script + " nicht gefunden ";
    warning_box(in);
    return;
  }
  ScriptRun(in, unit).run();
}

}  // namespace installer
