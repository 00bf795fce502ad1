// The software pointer: the programs draw their own two-coloured 16 x 16 pointer on the
// graphics screen, saving the pixels under it and putting them back when it moves or is
// removed. The mouse and the digitizer tablet share it; the callers decide where it stands.
//
// Scratch memory behind the 350 visible scan lines holds its work areas: the saved bytes are
// bytes 4-6 of scan lines 350-365 (all four planes through the latches), and the pointer is
// composed over a copy of the background at pixels 0-15 of the same lines.
//
// While the pointer is on the screen, every other drawing must remove it first
// (restore_under_pointer) and draw it again afterwards.
#pragma once

#include <cstdint>

#include "devices/graphics_state.h"

namespace devices {

struct SoftPointer {
  int16_t outline_colour = 7;
  int16_t fill_colour = 15;
  uint16_t saved_address = 0;  // byte offset y * 80 + x / 8 of the saved screen bytes
  uint16_t shape_offset = 0;   // (shape number - 1) * 64: the shape's place in the table
  int16_t last_x = 0, last_y = 0;
  // The parameters of the pointer's block transfer.
  struct Transfer {
    int16_t source_x = 0, source_y = 0, target_x = 0, target_y = 0;
    int16_t width = 0, height = 0, op = 0;
  } transfer;
};

// Sets the two colours and saves the bytes at the top-left corner of the screen, so that the
// next draw_pointer puts back what is there and starts clean. The pointer is then not shown.
void init_pointer(const GraphicsContext& g, SoftPointer& pointer, const int16_t& fill,
                  const int16_t& outline);

// Selects shape n (1-15) for the following draws; another n changes nothing.
void select_pointer_shape(const GraphicsContext& g, SoftPointer& pointer, const int16_t& n);

// Removes the pointer from its last place and draws it with its top-left corner at (x, y),
// x and y from 0 (the callers keep the pointer on the screen).
// Column 639 and scan line 349 are never drawn: near the right and bottom edges the pointer
// shows only its columns left of x = 639 and its rows above y = 349.
void draw_pointer(const GraphicsContext& g, SoftPointer& pointer, const int16_t& x,
                  const int16_t& y);

// Removes the pointer (puts the saved bytes back). Doing it twice with nothing drawn in
// between is harmless.
void restore_under_pointer(const GraphicsContext& g, SoftPointer& pointer);

}  // namespace devices
