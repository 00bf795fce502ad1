// The mask library's screen block: colour table, pointer device and position, screen limits,
// key-line and status-line state. Callers that name entries by number (the system parameters
// 101 and up, the colour numbers 1-19) reach them through entry(); the library itself uses
// the named members.
#pragma once

#include <array>
#include <cstdint>

namespace masklib {

// The pointing device as the library keeps it. The configuration file and the screen
// library's pointer word count differently; convert only through the functions below.
enum class PointerDevice : int32_t { None = 0, Mouse = 1, TabletText = 2, TabletBinary = 3 };

// The configuration file's line-20 number: 0 = a mouse when a driver answers, 1 = tablet with
// the text protocol, 2 = tablet with the binary protocol. Gives false for other numbers.
bool pointer_device_from_config(int32_t number, PointerDevice& device);
// The configured device before it is started: what line 20 asks for (None stands for "look
// for a mouse").
int32_t pointer_device_to_config(PointerDevice device);

// The menu programs' pointer word counts 0 none, 1 tablet (text protocol), 2 mouse, 3 tablet
// (binary protocol): the conversions for a value that crosses to or from them (sign-extended
// 16-bit there).
int16_t pointer_device_to_menu(PointerDevice device);
PointerDevice pointer_device_from_menu(int16_t number);

struct ScreenSettings {
  static constexpr int32_t kEntries = 60;

  std::array<int32_t, 20> colour{};  // colour numbers 1-19 (element 0 unused): real colours
  int32_t background = 0;            // 20: colour 2 as read, the palette exchange colour
  PointerDevice pointer_device = PointerDevice::None;  // 21
  int32_t key_line_state = 0;        // 22, system parameter 8 (and the last button code)
  int32_t pointer_shown = 0;         // 23
  int32_t rows = 0;                  // 24
  int32_t pointer_row = 0;           // 25, system parameter 3
  int32_t pointer_column = 0;        // 26, system parameter 4
  int32_t drawn_row = 0;             // 27
  int32_t drawn_column = 0;          // 28
  int32_t edit_column = 0;           // 29, system parameter 7
  int32_t edit_row = 0;              // 30, system parameter 6
  int32_t pointer_x = 0;             // 31, system parameter 9
  int32_t pointer_y = 0;             // 32, system parameter 10
  int32_t x_min = 0;                 // 33
  int32_t x_max = 0;                 // 34
  int32_t y_min = 0;                 // 35
  int32_t y_max = 0;                 // 36
  int32_t drawn_x = 0;               // 37
  int32_t drawn_y = 0;               // 38
  int32_t drag_top = 0;              // 39
  int32_t drag_bottom = 0;           // 40
  int32_t last_scan = 0;             // 41
  int32_t input_mode = 0;            // 42, system parameter 1
  int32_t button_held = 0;           // 43
  int32_t copy_length = 0;           // 44
  int32_t snap_flag = 0;             // 45
  int32_t snap_x = 0;                // 46
  int32_t snap_y = 0;                // 47
  int32_t snap_tablet_x = 0;         // 48
  int32_t snap_tablet_y = 0;         // 49
  int32_t status_value = 0;          // 50: the deciding value the status line last drew
  int32_t activity = 0;              // 51, system parameter 5
  int32_t hotkey = 0;                // 52
  std::array<int32_t, 4> reserved_53_56{};  // 53-56
  std::array<int32_t, 4> reserved_57_60{};  // 57-60

  // The activity code the status line last drew (with status_value, the pair it compares).
  int32_t status_code = -1;

  // Entry n (1-60) by its number; 0 for numbers outside.
  int32_t entry(int32_t n) const;
  // Colour number k (1-19) as a real colour; a negative number is the colour itself with the
  // background exchange applied; 0 and numbers above 19 give 0.
  int32_t real_colour(int32_t k) const;
  // The screen limits a window may rely on before the configuration is read: 25 rows of
  // 640 x 350.
  void use_default_screen();
  bool screen_known() const { return rows > 0 && x_max > 0 && y_max > 0; }
};

}  // namespace masklib
