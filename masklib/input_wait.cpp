/*
 * Polls the pointer device once without any click or hold detection, and copies the screen page
 * away and back around a window. The poll updates the shared pointer position and cell, draws the
 * pointer if needed and returns the button.
 */
#include "masklib/input_wait.h"

#include "devices/keyboard.h"
#include "devices/mouse.h"
#include "devices/pointer.h"
#include "devices/tablet.h"
#include "devices/video.h"
#include "masklib/field_drawing.h"
#include "masklib/input_events.h"
#include "masklib/key_line.h"
#include "platform/machine.h"

namespace masklib {

int32_t read_pointer_once(MaskContext& ctx) {
  ScreenSettings& s = ctx.screen;
  int16_t x = 0, y = 0, button = 0;
  switch (s.pointer_device) {
    case PointerDevice::Mouse:
      devices::read_mouse_motion(ctx.machine, x, y, button);
      s.pointer_x += x;  // sign-extended mickeys
      s.pointer_y += y;
      break;
    case PointerDevice::TabletText:
    case PointerDevice::TabletBinary:
      if (s.pointer_device == PointerDevice::TabletText)
        devices::digitizer_read_ascii(ctx.machine, x, y, button);
      else
        devices::digitizer_read_binary(ctx.machine, x, y, button);
      // Tablet units 2420-3420 span the screen; the tablet's y axis points up.
      s.pointer_x = int32_t(double(s.x_max) / 1000.0 * (x - 2420));
      s.pointer_y = int32_t(s.y_max - double(s.y_max) / 1000.0 * (y - 2420));
      break;
    case PointerDevice::None:
      // Without a device the position and cell stay as they are.
      return 0;
  }
  // Clamped first, as the cell is worked out from the position.
  clamp_pointer(s);
  pointer_cell(ctx);
  if (s.pointer_x != s.drawn_x || s.pointer_y != s.drawn_y || s.pointer_shown == 0) {
    s.pointer_shown = 1;
    devices::draw_pointer(ctx.gfx(), ctx.soft_pointer, int16_t(s.pointer_x),
                          int16_t(s.pointer_y));
    s.drawn_x = s.pointer_x;
    s.drawn_y = s.pointer_y;
  }
  return button;
}

void swap_screen_page(MaskContext& ctx, int32_t mode) {
  // The pointer has to be off the screen before the copy, or its image would be saved with the
  // page.
  hide_pointer(ctx);
  // On taller screens no page is copied in either direction, but the pointer is still hidden and
  // mode 0 still shows the status line.
  const bool fits = ctx.screen.y_max <= 470;
  if (mode != 0) {
    if (fits) devices::copy_video_page(ctx.gfx(), 1);
    return;
  }
  if (fits) devices::copy_video_page(ctx.gfx(), 0);
  ctx.screen.status_value -= 1;
  show_status_line(ctx);
}

}  // namespace masklib
