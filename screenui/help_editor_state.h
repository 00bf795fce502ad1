// The help editor's state and its file and window operations, shared by its three source files.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"

namespace screenui::help_editor {

// The longest help text: the lines MsgText holds.
constexpr int16_t kMaxLines = 24;
// The largest record number the 4-character fields of an index record hold.
constexpr int16_t kMaxRecord = 9999;

struct CellWindow {
  int16_t column = 0, row = 0, width = 0, height = 0;
};

struct EditorState {
  std::string name;           // base name, at most 8 characters
  std::string metafile_name;  // 12 characters as read or typed
  int16_t help_number = 0;
  int16_t free = 0;  // 1: the help window is placed freely; 0: full width at the bottom
  int16_t metafile_number = 0;
  int16_t column = 0, row = 0, width = 0, height = 0;  // the window, in cells
  std::string first_text, last_text;                   // the record's first 8 bytes as read
  int16_t first = 0, last = 0;                         // text records of the entry
  int16_t line_count = 0;
  int16_t new_entry = 0;
  bool outline_shown = false;
  CellWindow outline;  // the window whose outline is shown
};

// --- files (help_editor_files.cpp); each opens file number 3, works and closes it ---
// Index record n into the window, the metafile name and the first and last record (texts and
// values). A field that is not a number reads 0; a record past the end reads as blanks.
void read_index(ProgramContext& ctx, EditorState& st, int16_t n);
// The record text, cut or padded to 28 characters, as index record n.
void write_index(ProgramContext& ctx, const EditorState& st, int16_t n, const std::string& record);
// Text records first .. last into MsgText(1 ..), and back from it (at most kMaxLines lines).
void read_text_records(ProgramContext& ctx, const EditorState& st, int16_t first, int16_t last);
void write_text_records(ProgramContext& ctx, const EditorState& st, int16_t first, int16_t last);
// The largest last record over all index records (0 for an empty or missing index file).
int16_t highest_last_record(ProgramContext& ctx, const EditorState& st);
// An existing entry whose text ran first .. old_last changed its length by delta records: every
// later entry's index values move by delta, and their text records with them.
void shift_entries(ProgramContext& ctx, const EditorState& st, int16_t first, int16_t old_last,
                   int16_t delta);
// LASTHELP: name, metafile name, help number, free flag, metafile number. A missing LASTHELP
// leaves the state as it is.
void read_last_help(ProgramContext& ctx, EditorState& st);
void write_last_help(ProgramContext& ctx, const EditorState& st);

// --- the window on the screen (help_editor_window.cpp) ---
struct Corners {
  bool first = false, diagonal = false;
  int16_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
};
// Asks for the window's first corner and its diagonal point with the pointer (Enter: none).
Corners pick_corners(ProgramContext& ctx);
// Shows the outline of the window at its present place (the outline shown before is removed),
// and removes it; outlines are drawn by exclusive or.
void show_outline(ProgramContext& ctx, EditorState& st);
void remove_outline(ProgramContext& ctx, EditorState& st);
// Text at row 1 or 2 from a column, through the text console.
void prompt(ProgramContext& ctx, int16_t row, int16_t col, const std::string& text);
// Blanks columns 2-80 of a row.
void clear_line(ProgramContext& ctx, int16_t row);

}  // namespace screenui::help_editor
