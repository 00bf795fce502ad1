// The install-script interpreter: every unit of the medium is a directory with the script "HD",
// whose numbered command lines (@1 to @14) create directories, copy, unpack, run commands, print,
// ask yes/no questions and jump forward to labels (@5<n>). Lines without "@" repeat the most
// recent command with the whole line as operand text.
#pragma once

#include <cstdint>
#include <string>

#include "installer/installer_state.h"

namespace installer {

// A script line taken apart: the command it runs and its operand text.
struct ScriptLine {
  int16_t command = 0;
  std::string operands;
};

// Parses a non-empty script line. A line starting with "@" sets `last` to its command number
// (the value of the characters up to the first blank); its operands are what follows that
// blank, or the whole line when there is no blank or the blank ends the line. Any other line
// runs `last` again with the whole line as operands.
ScriptLine parse_script_line(const std::string& line, int16_t& last);

// True when `line` is a label line for `target` in a forward search: at least 3 characters,
// starting with "@5", and the value of the characters from the third on equals target.
bool is_label_line(const std::string& line, int16_t target);

// Reads comma-separated numbers from an operand text, one at a time. Without a comma the
// whole text is the number and stays, so every further number is the same one. An empty text
// gives no number and sets the end flag.
class NumberReader {
 public:
  explicit NumberReader(std::string text) : text_(std::move(text)) {}
  bool next(int16_t& number);
  bool ended() const { return ended_; }
  const std::string& rest() const { return text_; }

 private:
  std::string text_;
  bool ended_ = false;
};

// Runs the script of the unit in `unit_directory` (a medium path without the final
// backslash). Returns when the script ends, stops, or is not there (warning box). ESC in a
// question throws ToFinish; ESC in a box throws ToModuleScreen.
void run_unit_script(Installer& in, const std::string& unit_directory);

// The screen header and " INSTALLATION VON <name> " boxed at row 13, for the program at
// (CurrentRow, CurrentModule).
void draw_unit_header(Installer& in);

// Makes the drive with this letter current.
void select_drive_letter(Installer& in, const std::string& letter);

}  // namespace installer
