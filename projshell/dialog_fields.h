// The pieces the shell's dialogs are drawn and asked with: one-line boxes, labels, text fields,
// the yes/no field, the continue key and the clearing of a message place.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace projshell {

// A one-line message box at column left, row top.
void show_box(screenui::ProgramContext& ctx, const std::string& text, int16_t left, int16_t top,
              int16_t width);
// Clears the message place at column left, row top (lines rows of width columns).
void clear_place(screenui::ProgramContext& ctx, int16_t left, int16_t top, int16_t width,
                 int16_t lines = 1);
// A label in the normal colours.
void show_label(screenui::ProgramContext& ctx, int16_t row, int16_t col, const std::string& text);
// A text field (code 8) of the current pass; gives the text as typed (not padded).
std::string ask_text(screenui::ProgramContext& ctx, int16_t row, int16_t col, int16_t length,
                     const std::string& text, const std::string& default_text,
                     int16_t pointer_taken = 1);
// A yes/no field (code 9) proposing value; gives the answer (0 or 1).
int16_t ask_yes_no(screenui::ProgramContext& ctx, int16_t row, int16_t col, int16_t value);
// The single key " * " of code 26 at (row, col); true when it was chosen.
bool offer_list_key(screenui::ProgramContext& ctx, int16_t row, int16_t col);
// The continue key (code 10).
void ask_continue(screenui::ProgramContext& ctx);

// What follows one of the two project lines of a position dialog.
enum class ProjectLineEnd {
  Next,          // line 1 taken (or passed with Down): line 2 follows
  Back,          // Up: the field before
  Continue,      // the continue key follows
  Cancel,        // ESC
  Restart,       // PgUp
  DrawPassDone,  // line 2 ended the draw pass: the input pass starts again at the name
};
// Project line 1 (ProjectText, labelled "Projekt" at column 5) or 2 (ProjectText2) at row, col,
// 37 characters; a line ended with Enter is taken.
ProjectLineEnd ask_project_line(screenui::ProgramContext& ctx, int line, int16_t row, int16_t col);

// Whether the text holds blanks only (or nothing).
bool all_blank(const std::string& text);

// The exit-key class as a number 0..5.
inline int exit_class(const screenui::ProgramContext& ctx) {
  return int(ctx.common.ExitKeyClass);
}

}  // namespace projshell
