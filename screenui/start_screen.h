// The two screens that name the program: the start screen below the screen header, and the
// "Programminformation" window the field engine opens over a running dialog (the title key of
// the key line). Both rewrite VersionText by the version step of the header.
#pragma once

#include <cstdint>
#include <string>

#include "screenui/program_context.h"
#include "screenui/shell_hooks.h"

namespace screenui {

// The screen header, the maker's name, the family prefix with the logo mark, the version and the
// two office lines.
void start_screen(ProgramContext& ctx);

// The information window at cell col, row, width columns by height rows: the program's title
// and version, the library version, the data station and area of the installation (read
// through the shell's hooks), and the position and project while one is worked on. Waits for a
// key or a click, sets SelectedLine to line and puts the screen back. When the shell kept
// nothing of the screen, the window keeps the pixels under it itself.
void program_information(ProgramContext& ctx, const int16_t& col, const int16_t& row,
                         const int16_t& width, const int16_t& height, const int16_t& line);

// The family prefix in line strokes with the logo box, near cell col + 3, row.
void draw_prefix_logo(ProgramContext& ctx, const int16_t& col, const int16_t& row);

}  // namespace screenui
