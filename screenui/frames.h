// The three-line frame of a window over a rectangle of text cells, optionally with a separator
// line below a title area and a second line above a bottom area. Every line is combined with
// the screen by exclusive or, so drawing the same frame twice removes it.
#pragma once

#include <cstdint>

#include "screenui/program_context.h"

namespace screenui {

// Frames the rows x cols cells whose top-left cell is (row, col). style:
//   0            the frame alone;
//   n (1..99)    a separator line after n rows;
//   100 + n      the separator, a bottom line, and one pixel more of height;
//   -n           the separator and four pixels more of height;
//   -100 - n     the separator, the bottom line and four pixels more of height.
// On return style holds n.
void draw_frame(ProgramContext& ctx, const int16_t& row, const int16_t& col, const int16_t& rows,
                const int16_t& cols, int16_t& style);

}  // namespace screenui
