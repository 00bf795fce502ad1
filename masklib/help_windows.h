// The help key's windows: the help text of the field being edited, read from the program's
// help index <base>.num and text file <base>.hlp, drawn in the bottom window or in the window
// its index record stores, and the field's picture, drawn by PELVO into the window its index
// record gives after line 5 of BCONF was set to that window.
#pragma once

#include <cstdint>
#include <string>

#include "masklib/mask_context.h"

namespace masklib {

// The help and the picture of the current field (the two help numbers of the field request).
// mode 0 is the help key's call: the screen is saved, and after the drawing the routine
// waits for a key or click and restores it. mode 1 draws windows and texts without waiting;
// higher modes draw the texts only.
void show_field_help(MaskContext& ctx, int32_t mode);

// Writes value (as a 4-character integer field) into text at position without its blanks and
// leaves position one behind them, so that one blank separates two numbers.
void append_number(std::string& text, int32_t& position, int32_t value);

// The 14-character name of a help file: the base name, four blanks, and extension (".num"
// or ".hlp") written from the first blank of the base name (its tenth character when it has
// none).
std::string help_file_name(const std::string& base_name, const char* extension);

// Line 5 of BCONF for a picture window, keeping the fifth and sixth numbers of the old line
// (0 when it has fewer numbers or they do not read).
std::string picture_window_line(const std::string& old_line, int32_t column, int32_t row,
                                int32_t width, int32_t height);

}  // namespace masklib
