// The help viewer: help text HelpNumber drawn in a framed window over the screen, and picture
// MetafileNumber shown by the display program PELVO in the window that line 5 of BCONF names;
// then a wait for any key or click and the screen put back. The texts come from the help files
// of the base name HelpFile (<name>.num, 28-byte index records; <name>.hlp, 78-byte text
// records).
#pragma once

#include <cstdint>
#include <string>

#include "projshell/scroll_engine.h"
#include "screenui/program_context.h"

namespace projshell {

// Lines a help text can have (the message window's table).
inline constexpr int kHelpLines = 24;

struct HelpViewerState {
  // 1 from the first stored window that would reach row 24: every later text of the run is
  // shown in the bottom window (column 2, width 78, ending on row 23).
  int16_t FixedHelpWindow = 0;
};

// Shows help HelpNumber (a negative number at its cells, a positive one 9 pixels lower) and
// picture MetafileNumber, waits and restores the screen; both numbers are 0 afterwards. The
// selector: 0 F1 in a field; -1, -2, -3 the help codes (-2 and -3 leave the F1 key, -3 shows the
// picture without a frame). A help base that is missing or too short for the entry shows a
// message naming the file.
void show_help_window(screenui::ProgramContext& ctx, ListProviders& providers,
                      HelpViewerState& state, int16_t selector);

// Index record number and its text records first..last into MsgText (at most 24 lines, each
// cut to the window's width). False when the index is missing or does not hold the record.
bool read_help_index(screenui::ProgramContext& ctx, HelpViewerState& state, int16_t number,
                     int16_t& first, int16_t& last, int16_t& col, int16_t& row, int16_t& width,
                     int16_t& height);
// The window and the metafile name (12 characters) of index record number.
bool find_help_index(screenui::ProgramContext& ctx, int16_t number, int16_t& col, int16_t& row,
                     int16_t& width, int16_t& height, std::string& name);

// A one-line message box in the middle of the screen.
void message_line(screenui::ProgramContext& ctx, const std::string& text);

// The metafile name as the display program's argument: trailing blanks cut; empty when the
// name holds a blank, a path or drive separator, redirection or another character a command
// line would read as more than a file name.
std::string metafile_argument(const std::string& name);

// The message window of a run-time error ("Fehler" n " in Zeile" l " aufgetreten"), then a
// wait for one key.
void show_run_error(screenui::ProgramContext& ctx, int16_t error, int16_t line);

}  // namespace projshell
