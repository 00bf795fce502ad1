// Pointer events: the raw state of the configured pointing device (the mouse, or the digitizer
// tablet in its text or its binary protocol) turned into the events of PointerState. A press
// and release of the first button within 0.35 seconds is a click (event 1); a first button still
// held after that picks up the value of the field being edited (event 30), and the next poll
// with the button still down drags it until the release drops it (event 31). Any other button
// gives event 3. Time is the machine's clock, so a headless run decides click against hold by
// the virtual time that passes while the poll waits.
#pragma once

#include <cstdint>

#include "screenui/program_context.h"

namespace screenui {

// The device of PtrDevice: 2 mouse (motion counts since the last read), 1 tablet with the text
// protocol, 3 tablet with the binary protocol (absolute tablet coordinates in dx, dy); other
// devices read 0, 0, 0. Button codes above 1 become 3.
void read_mouse_state(ProgramContext& ctx, int16_t& dx, int16_t& dy, int16_t& button);

// Moves PtrX, PtrY by what read_mouse_state gave: the mouse by its motion within the pointer
// limits; a tablet to the place its coordinates 2420 .. 3420 stand for on both axes (not
// limited here). dx, dy come back as the motion in pixels.
void move_pointer(ProgramContext& ctx, int16_t& dx, int16_t& dy);

// One poll: the motion and the event (0 none, 1 first button, 3 other buttons, 30 a value
// picked up, 31 a value dropped), with InputSource, ClickRow, ClickCol and DragKind set as the
// event needs. While a value is picked up only event changes; dx and dy keep what they held.
void poll_pointer_event(ProgramContext& ctx, int16_t& dx, int16_t& dy, int16_t& event);

// Takes the pointer off the screen, selects shape (1 the arrow, 7 the dragged value) and draws
// it again at PtrX, PtrY.
void set_pointer_shape(ProgramContext& ctx, const int16_t& shape);

// The part of the current list's scroll bar under the pointer: 0 not on the bar, 1 the slider,
// 2 the up arrow, 3 the down arrow, 4 between the up arrow and the slider, 5 between the slider
// and the down arrow.
void scrollbar_zone(ProgramContext& ctx, int16_t& zone);

// A variant of poll_pointer_event that counts the polls during which the first button stays
// down and shows the step it is in ("C" picking up, "D" dragging) at row 1, column 70.
void poll_pointer_event_marked(ProgramContext& ctx, int16_t& dx, int16_t& dy, int16_t& event);

// A small "value" box drawn left of and above the pointer tip, by exclusive or.
void draw_drag_icon(ProgramContext& ctx);

}  // namespace screenui
