// The mouse and its driver: the driver functions the programs call (reset, position and
// buttons, motion counters, set position, ranges) and the host side that moves the pointer
// and presses the buttons.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace platform::io {

class Mouse {
 public:
  // Buttons: bit 0 left, bit 1 right, bit 2 middle.
  static constexpr uint16_t kLeft = 1, kRight = 2, kMiddle = 4;

  // Configuration (--mouse none|present); a mouse is present by default.
  void set_present(bool present) { present_ = present; }
  bool present() const { return present_; }
  // Parses "none" and "present"; false for anything else.
  static bool parse_presence(const std::string& text, bool& present) {
    if (text != "none" && text != "present") return false;
    present = text == "present";
    return true;
  }

  // --- driver functions ---
  struct ResetResult {
    uint16_t status = 0;   // FFFFh with a mouse, 0 without
    uint16_t buttons = 0;  // 2 with a mouse
  };
  ResetResult reset();  // function 0: also centres the pointer and clears the counters
  void show_cursor() { ++cursor_level_; }  // functions 1 and 2: the cursor counter only
  void hide_cursor() { --cursor_level_; }
  bool cursor_visible() const { return cursor_level_ >= 0; }
  struct Status {
    int16_t x = 0, y = 0;
    uint16_t buttons = 0;
  };
  Status status() const;               // function 3
  void set_position(int x, int y);     // function 4: clamped into the ranges
  void set_x_range(int min, int max);  // function 7
  void set_y_range(int min, int max);  // function 8
  struct Motion {
    int16_t dx = 0, dy = 0;  // mickeys
  };
  Motion read_motion();  // function 0Bh: mickeys since the last call, then cleared

  // --- host side ---
  // Puts the pointer at a pixel: the driver's position becomes (x, y) within its ranges, and the
  // counters see the distance from the driver's position before. A program that draws its own
  // pointer and sets the driver's position to it (function 4) thus finds its pointer at (x, y),
  // wherever it had moved it.
  void move_to(int x, int y);
  void move_by(int dx, int dy);
  void set_buttons(uint16_t mask) { buttons_ = mask & 7; }

 private:
  static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
  bool present_ = true;
  int cursor_level_ = -1;  // hidden until shown once (level 0 = shown, as the driver counts)
  int x_ = 320, y_ = 175;  // the driver's position, in the 640 x 350 graphics screen
  int x_min_ = 0, x_max_ = 639, y_min_ = 0, y_max_ = 349;
  int mickey_x_ = 0, mickey_y_ = 0;
  uint16_t buttons_ = 0;
};

}  // namespace platform::io
