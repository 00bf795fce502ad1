// The help and metafile window editor: the authoring tool for a help base's index file
// <name>.NUM and text file <name>.HLP (record layout in runtime/help_records.h).
//
// On the top screen line it asks for the base name, the help number, the free-position flag
// and the metafile number. For a metafile number it takes the metafile's name and its window
// (two corners picked with the pointer, or column, row, width and height typed) and writes the
// metafile's index record. For a help number it takes the help window (a full-width window at
// the bottom of the screen, or a freely placed one), the text records, the text typed line by
// line into the window itself, and writes the text records and the index record; when an entry
// grows or shrinks, the text records of the later entries move with it. Every entry runs through
// frame_service (codes 8, 9 and 10), each group of fields once in the draw pass and once in the
// input pass. The last entries are kept in LASTHELP in the current directory.
#pragma once

#include "screenui/program_context.h"

namespace screenui {

// In: HelpFile (base name; empty takes all five values from LASTHELP), HelpNumber (negative:
// a freely placed help window), MetafileNumber. Out: the records written, LASTHELP, the top two
// screen lines cleared.
void help_window_editor(ProgramContext& ctx);

}  // namespace screenui
