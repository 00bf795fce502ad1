/*
 * Translates between the library's pointer device values and two foreign numberings, and answers
 * lookups by number against the screen block. The device countings disagree: the binary tablet is
 * 3 in the library but 2 in the configuration file, so a raw number has to pass through the
 * matching function. The lookups read the named members on each call and change nothing.
 */
#include "masklib/screen_settings.h"

#include <cstddef>

namespace masklib {

// For an unknown number device keeps its previous value, so a default set beforehand survives.
bool pointer_device_from_config(int32_t number, PointerDevice& device) {
  switch (number) {
    case 0:
      device = PointerDevice::None;
      return true;
    case 1:
      device = PointerDevice::TabletText;
      return true;
    case 2:
      device = PointerDevice::TabletBinary;
      return true;
    default:
      return false;
  }
}

// Mouse and None both become 0, so a mouse does not survive a round trip through this number.
int32_t pointer_device_to_config(PointerDevice device) {
  switch (device) {
    case PointerDevice::TabletText:
      return 1;
    case PointerDevice::TabletBinary:
      return 2;
    default:
      return 0;
  }
}

// Mouse and TabletText swap numbers against the enum, so a plain cast would mix them up.
int16_t pointer_device_to_menu(PointerDevice device) {
  switch (device) {
    case PointerDevice::TabletText:
      return 1;
    case PointerDevice::Mouse:
      return 2;
    case PointerDevice::TabletBinary:
      return 3;
    default:
      return 0;
  }
}

PointerDevice pointer_device_from_menu(int16_t number) {
  switch (number) {
    case 1:
      return PointerDevice::TabletText;
    case 2:
      return PointerDevice::Mouse;
    case 3:
      return PointerDevice::TabletBinary;
    default:
      return PointerDevice::None;
  }
}

int32_t ScreenSettings::entry(int32_t n) const {
  if (n >= 1 && n <= 19) return colour[size_t(n)];
  switch (n) {
    case 20: return background;
    // The enum's own number, neither the configuration nor the menu one: a text tablet reads as 2.
    case 21: return int32_t(pointer_device);
    case 22: return key_line_state;
    case 23: return pointer_shown;
    case 24: return rows;
    case 25: return pointer_row;
    case 26: return pointer_column;
    case 27: return drawn_row;
    case 28: return drawn_column;
    case 29: return edit_column;
    case 30: return edit_row;
    case 31: return pointer_x;
    case 32: return pointer_y;
    case 33: return x_min;
    case 34: return x_max;
    case 35: return y_min;
    case 36: return y_max;
    case 37: return drawn_x;
    case 38: return drawn_y;
    case 39: return drag_top;
    case 40: return drag_bottom;
    case 41: return last_scan;
    case 42: return input_mode;
    case 43: return button_held;
    case 44: return copy_length;
    case 45: return snap_flag;
    case 46: return snap_x;
    case 47: return snap_y;
    case 48: return snap_tablet_x;
    case 49: return snap_tablet_y;
    case 50: return status_value;
    case 51: return activity;
    case 52: return hotkey;
    default: break;
  }
  if (n >= 53 && n <= 56) return reserved_53_56[size_t(n - 53)];
  if (n >= 57 && n <= 60) return reserved_57_60[size_t(n - 57)];
  return 0;
}

int32_t ScreenSettings::real_colour(int32_t k) const {
  if (k >= 1 && k <= 19) return colour[size_t(k)];
  // With background 4, -4 gives 0 and -7 gives 7.
  if (k < 0) {
    const int32_t c = -k;
    if (background != 0) {
      if (c == 0) return background;
      if (c == background) return 0;
    }
    return c & 15;
  }
  return 0;
}

// The limits are inclusive, hence 639 and 349; setting them makes screen_known() true.
void ScreenSettings::use_default_screen() {
  rows = 25;
  x_min = 0;
  x_max = 639;
  y_min = 0;
  y_max = 349;
}

}  // namespace masklib
