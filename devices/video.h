// Video modes, the 16-colour palette, the second video page and the screen-save files
// WINDOW<n>.TMP that keep bands of text rows under a window.
#pragma once

#include <array>
#include <cstdint>

#include "devices/graphics_state.h"

namespace devices {

// The 16 DAC colours (red, green, blue; 6-bit levels) loaded by set_palette.
extern const std::array<uint8_t, 48> kDacColours;

// BIOS video mode 10h (640 x 350, 16 colours).
void set_graphics_mode(const GraphicsContext& g);
// BIOS video mode 2 on a monochrome adapter (equipment word bits 4-5 = 11b), else mode 3.
void set_text_mode(const GraphicsContext& g);

// Loads the DAC colours, then exchanges attribute palette entries 0 and n in the program's
// table and loads the table. A colour number outside 0-15 only loads the DAC colours and the
// table as it stands.
void set_palette(const GraphicsContext& g, const int16_t& n);
// Attribute palette register 7 := a and register 0 := b (the table is not changed).
void set_palette_entries(const GraphicsContext& g, const int16_t& a, const int16_t& b);

// direction 0: page 0 to page 1; any other value: page 1 to page 0. Then reloads the
// attribute palette from the table.
void copy_video_page(const GraphicsContext& g, const int16_t& direction);

// Writes text rows row .. row + rows - 1 (counted from 1) of all four planes to WINDOW<n>.TMP
// in the current directory: plane 3 first, rows x 1,120 bytes a plane. c1 and c2 are not
// used. A file that cannot be created, or a write that fails, ends the transfer silently.
void save_screen_file(const GraphicsContext& g, const int16_t& n, const int16_t& c1,
                      const int16_t& row, const int16_t& c2, const int16_t& rows);
// Reads such a file back into the same rows; a missing file leaves the screen unchanged, and
// a short file ends the transfer in the plane where it ends. A digit outside 0-9, or a band
// that does not lie inside the 64 KB plane, does nothing (both routines).
void load_screen_file(const GraphicsContext& g, const int16_t& n, const int16_t& c1,
                      const int16_t& row, const int16_t& c2, const int16_t& rows);

}  // namespace devices
